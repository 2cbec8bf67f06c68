// info, list and show: what a data file holds.
#include <iomanip>
#include <sstream>

#include "cli/CommandContext.h"
#include "core/Names.h"
#include "export/PatchListing.h"
#include "files/AtomicFile.h"
#include "files/DataFileKinds.h"

namespace patchora::cli {

namespace {

constexpr int kBytesPerDumpLine = 16;

const std::filesystem::path& FileArgument(const CommandContext& c, std::filesystem::path& holder) {
  if (c.options.args.size() != 1) throw UsageError(c.options.command + " needs one FILE");
  holder = c.options.args[0];
  return holder;
}

// Which areas of the image hold data after a load.
struct Contents {
  int userPerformances = 0;
  int userTones = 0;
  int userDrumKits = 0;
  bool buffer = false;
  bool system = false;
};

Contents ContentsOf(const Instrument& inst) {
  Contents s;
  for (const auto& p : inst.PerformanceBanks[0]) s.userPerformances += p.Common.empty() ? 0 : 1;
  for (const auto& t : inst.ToneBanks[0]) s.userTones += t.Data.empty() ? 0 : 1;
  for (int k = 0; k < kUserDrumKits; ++k) s.userDrumKits += inst.DrumKits[static_cast<std::size_t>(k)].Blocks[0].empty() ? 0 : 1;
  s.buffer = !inst.Buffer.PerformanceCommon.empty();
  s.system = !inst.SystemBlock.empty();
  return s;
}

std::string Printable(std::string text) {
  for (char& ch : text)
    if (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) > 126) ch = ' ';
  return text;
}

void DumpBlock(std::ostream& out, const std::string& title, const ByteString& block) {
  if (block.empty()) throw CommandError(title + " is not in this file");
  out << title << " (" << block.size() << " bytes)\n";
  for (std::size_t i = 0; i < block.size(); i += kBytesPerDumpLine) {
    out << std::setw(4) << std::setfill(' ') << std::dec << i << ':';
    for (std::size_t j = i; j < std::min(block.size(), i + kBytesPerDumpLine); ++j)
      out << ' ' << std::setw(2) << std::setfill('0') << std::hex << std::uppercase << static_cast<int>(block[j]);
    out << std::dec << '\n';
  }
}

}  // namespace

int RunInfo(CommandContext& c) {
  std::filesystem::path path;
  FileArgument(c, path);
  const auto bytes = ReadWholeFile(path);
  if (!bytes) throw CommandError("cannot read " + path.string());
  const std::string kind = KindOfLength(bytes->size());
  if (kind.empty())
    throw CommandError(path.string() + " is not an RS data file (" + std::to_string(bytes->size()) + " bytes)");
  c.io.out << path.string() << ": " << bytes->size() << " bytes, " << kind << '\n';
  const auto result = LoadInto(c.inst, path);
  const Contents s = ContentsOf(c.inst);
  c.io.out << "messages loaded: " << result.messages << ", passed over: " << result.passedOver << '\n';
  if (s.userPerformances) c.io.out << "user performances: " << s.userPerformances << '\n';
  if (s.userTones) c.io.out << "user tones: " << s.userTones << '\n';
  if (s.userDrumKits) c.io.out << "user drum kits: " << s.userDrumKits << '\n';
  if (s.buffer) c.io.out << "edit buffer performance: " << Printable(c.inst.Buffer.PerformanceCommon.empty() ? "" : NameAt(c.inst.Buffer.PerformanceCommon, kPerformanceNameOffset)) << '\n';
  if (s.system) c.io.out << "system settings\n";
  return kExitOk;
}

int RunList(CommandContext& c) {
  std::filesystem::path path;
  LoadInto(c.inst, FileArgument(c, path));
  const Contents s = ContentsOf(c.inst);
  auto text = [](const std::string& crlf) {
    std::string out;
    for (char ch : crlf)
      if (ch != '\r') out += ch;
    return out;
  };
  if (s.userPerformances) c.io.out << text(UserPerformanceBankListing(c.inst)) << '\n';
  if (s.userTones) c.io.out << text(UserToneBankListing(c.inst)) << '\n';
  if (s.userDrumKits) {
    c.io.out << "     Drum Kit User Bank\n";
    for (int k = 0; k < kUserDrumKits; ++k)
      c.io.out << "U0" << k + 1 << "  " << Printable(c.inst.DrumKits[static_cast<std::size_t>(k)].Name()) << '\n';
  }
  if (s.buffer) {
    c.io.out << "     Edit Buffer\nPerformance  " << Printable(NameAt(c.inst.Buffer.PerformanceCommon, kPerformanceNameOffset)) << '\n';
    for (int p = 0; p < kPartCount; ++p)
      c.io.out << "Part " << std::setw(2) << std::setfill(' ') << p + 1 << "  "
               << Printable(c.inst.Buffer.PartToneNames[static_cast<std::size_t>(p)]) << '\n';
    for (int k = 0; k < kTemporaryDrumKits; ++k)
      c.io.out << "Drum Kit " << k + 1 << "  "
               << Printable(NameAt(c.inst.Buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(k, 0))], kDrumNameOffset)) << '\n';
  }
  if (s.system) c.io.out << "     System Settings (" << c.inst.SystemBlock.size() << " bytes)\n";
  return kExitOk;
}

int RunShow(CommandContext& c) {
  std::filesystem::path path;
  LoadInto(c.inst, FileArgument(c, path));
  const auto& o = c.options;
  const bool buffer = ContentsOf(c.inst).buffer;
  auto& out = c.io.out;
  const auto n = static_cast<std::size_t>(std::max(o.showIndex - 1, 0));
  switch (o.show) {
    case ShowWhat::Summary:
      return RunList(c);
    case ShowWhat::System:
      DumpBlock(out, "System settings", c.inst.SystemBlock);
      break;
    case ShowWhat::Tone:
      if (buffer) {
        if (o.showIndex > kPartCount) throw CommandError("the edit buffer has part tones 1-16");
        DumpBlock(out, "Tone of part " + std::to_string(o.showIndex), c.inst.Buffer.PartTones[n]);
      } else {
        DumpBlock(out, "User tone " + std::to_string(o.showIndex), c.inst.ToneBanks[0][n].Data);
      }
      break;
    case ShowWhat::Performance:
      if (buffer) DumpBlock(out, "Edit buffer performance", c.inst.Buffer.PerformanceCommon);
      else DumpBlock(out, "User performance " + std::to_string(o.showIndex), c.inst.PerformanceBanks[0][n].Common);
      break;
    case ShowWhat::Part: {
      const auto part = static_cast<std::size_t>(o.showPart - 1);
      if (o.showIndex == 0) DumpBlock(out, "Edit buffer part " + std::to_string(o.showPart), c.inst.Buffer.Parts[part]);
      else
        DumpBlock(out, "User performance " + std::to_string(o.showIndex) + " part " + std::to_string(o.showPart),
                  c.inst.PerformanceBanks[0][n].Parts[part]);
      break;
    }
    case ShowWhat::Drum:
      for (int b = 0; b < kDrumBlocksPerKit; ++b) {
        const std::string title = "Drum kit " + std::to_string(o.showIndex) + " block " + std::to_string(b);
        if (buffer)
          DumpBlock(out, "Edit buffer " + title,
                    c.inst.Buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(static_cast<int>(n), b))]);
        else
          DumpBlock(out, "User " + title, c.inst.DrumKits[n].Blocks[static_cast<std::size_t>(b)]);
      }
      break;
  }
  return kExitOk;
}

}  // namespace patchora::cli
