/*
 * Reads and writes the MIDI settings text. SplitLines cuts the text into lines, ParseSettings maps
 * each line position to a field through SettingsNumber, and FormatSettings writes the fields back
 * in the same positions, adding the two optional switch lines only when they are off. ReadIni and
 * WriteIni move that text to and from disk, and LoadSettings combines them. KeepDamagedSettings
 * checks a file's raw bytes and number lines before it is parsed.
 */
#include "midi/SettingsFile.h"

#include <climits>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "files/DamagedFile.h"

namespace patchora {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits at '\n' and drops one trailing '\r' from each line. A final newline adds no empty line,
// and empty text gives no lines, so "a\r\nb\n" gives "a" and "b".
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    std::string line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

// Blanks are removed everywhere first, so "1 2" reads as 12. The running value is capped at
// INT_MAX + 1 so it cannot overflow. That cap lets "-2147483648" negate to exactly INT_MIN, while
// "2147483648" clamps to INT_MAX.
int SettingsNumber(std::string_view line) {
  std::string compact;
  for (char c : line)
    if (!IsBlank(c)) compact.push_back(c);
  std::size_t i = 0;
  bool negative = false;
  if (i < compact.size() && (compact[i] == '-' || compact[i] == '+')) negative = compact[i++] == '-';
  long long value = 0;
  for (; i < compact.size() && compact[i] >= '0' && compact[i] <= '9'; ++i) {
    value = value * 10 + (compact[i] - '0');
    if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;  // saturate, clamp below
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

MidiSettings ParseSettings(std::string_view text) {
  const auto lines = SplitLines(text);
  auto line = [&](std::size_t n) -> std::string { return n < lines.size() ? lines[n] : std::string(); };
  MidiSettings s;
  s.Reserved1 = line(1);
  s.Reserved2 = line(2);
  s.MidiIn = SettingsNumber(line(3));
  s.MidiOut = SettingsNumber(line(4));
  s.KeyboardIn = SettingsNumber(line(5));
  s.KeyboardActivate = SettingsNumber(line(6)) != 0;
  s.KeyboardThru = SettingsNumber(line(7)) != 0;
  s.ScriptPath = line(8);
  // An empty or absent line leaves the switch on. A line that is present turns it off when it
  // reads as 0, which includes text without digits.
  s.AskBeforeReplacing = line(9).empty() || SettingsNumber(line(9)) != 0;
  s.VerifySends = line(10).empty() || SettingsNumber(line(10)) != 0;
  return s;
}

std::string FormatSettings(const MidiSettings& s) {
  std::ostringstream out;
  out << kSettingsHeading << '\n'
      << s.Reserved1 << '\n'
      << s.Reserved2 << '\n'
      << s.MidiIn << '\n'
      << s.MidiOut << '\n'
      << s.KeyboardIn << '\n'
      << (s.KeyboardActivate ? 1 : 0) << '\n'
      << (s.KeyboardThru ? 1 : 0) << '\n'
      << s.ScriptPath << '\n';
  if (!s.AskBeforeReplacing || !s.VerifySends) out << (s.AskBeforeReplacing ? 1 : 0) << '\n';
  if (!s.VerifySends) out << 0 << '\n';
  return out.str();
}

std::optional<MidiSettings> ReadIni(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // Only a hard read error makes the file unreadable; an empty file parses to the defaults.
  if (in.bad()) return std::nullopt;
  return ParseSettings(text.str());
}

bool WriteIni(const std::filesystem::path& file, const MidiSettings& settings) {
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << FormatSettings(settings);
    out.flush();
    if (!out) {
      out.close();
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  // On failure the temporary file is removed and false is returned.
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

std::optional<std::string> KeepDamagedSettings(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream read;
  read << in.rdbuf();
  const std::string text = read.str();
  std::string why;
  // Any control byte other than tab, CR or LF marks the file as damaged.
  for (unsigned char c : text)
    if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') {
      why = "it holds bytes no settings file holds";
      break;
    }
  const auto lines = SplitLines(text);
  constexpr std::size_t kFirstNumberLine = 3;
  constexpr std::size_t kLastNumberLine = 7;
  for (std::size_t n = kFirstNumberLine; why.empty() && n <= kLastNumberLine && n < lines.size(); ++n) {
    std::string_view line = lines[n];
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    if (!line.empty() && (line.front() == '-' || line.front() == '+')) line.remove_prefix(1);
    if (line.find_first_not_of("0123456789") != std::string_view::npos)
      why = "line " + std::to_string(n + 1) + " is no number";
  }
  if (why.empty()) return std::nullopt;
  return KeepDamagedCopy(file, why, "The MIDI settings keep what could be read.");
}

MidiSettings LoadSettings(const std::filesystem::path& file, const MidiSettings& current) {
  if (auto read = ReadIni(file)) return *read;
  // WriteIni's result is not checked here; the second read decides whether the written file is
  // used.
  WriteIni(file, current);
  if (auto read = ReadIni(file)) return *read;
  return current;
}

}  // namespace patchora
