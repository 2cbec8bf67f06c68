/*
 * Turns the argument words into one CliOptions, checking each option's value as it is read.
 * ParseCliOptions walks the words once through an ArgumentReader. An option that takes a value
 * consumes the word after it. The first word that is not an option becomes the command and later
 * ones become its args, so options may come before, between or after them. The first bad word ends
 * parsing with an error text and no options, while --help and --version end it at once with only
 * their flag set. Checks that span several words run after the walk.
 */
#include "cli/CliOptions.h"

#include <charconv>
#include <cstdlib>

namespace patchora::cli {

namespace {

// Upper bound of --device-id, matching the 0-127 range named in its error text.
constexpr int kMaxDeviceId = 0x7F;
constexpr int kMidiChannels = 16;

// Accepts only when the whole text is a decimal number inside [low, high]. A leading space or plus
// sign, a trailing character ("12x") or an empty text all give nullopt, as does a value outside
// the bounds ("0" with low 1).
std::optional<int> ParseInt(const std::string& text, int low, int high) {
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// A sound selector, for both sides or for one side of diff (--a-tone, --b-system, ...).
bool IsSelector(const std::string& arg) {
  // Five names under three prefixes, so fifteen spellings count: for example --tone, --a-tone and
  // --b-tone.
  for (const char* name : {"tone", "performance", "part", "drum", "system"})
    for (const char* prefix : {"--", "--a-", "--b-"})
      if (arg == std::string(prefix) + name) return true;
  return false;
}

// Hands out the words in order. Value() takes the next word whatever it is, so "--data-dir --sim"
// gives the folder "--sim" rather than an error.
class ArgumentReader {
 public:
  explicit ArgumentReader(const std::vector<std::string>& args) : m_args(args) {}
  bool Done() const { return m_pos >= m_args.size(); }
  // Callers check Done() first; there is no bounds check here.
  const std::string& Next() { return m_args[m_pos++]; }
  // The value that follows an option; empty when there is none.
  std::optional<std::string> Value() {
    if (Done()) return std::nullopt;
    return Next();
  }

 private:
  // Held by reference, so the vector must outlive the reader, which it does inside
  // ParseCliOptions.
  const std::vector<std::string>& m_args;
  std::size_t m_pos = 0;
};

}  // namespace

std::string UsageText() {
  return "usage: patchora-cli [--data-dir DIR] [--sim | --in PORT --out PORT] [--api alsa|jack]\n"
         "                    [--device-id N] [--timeout S] COMMAND ...\n"
         "       patchora-cli --help | --version\n"
         "commands:\n"
         "  ports                         list the MIDI ports (index and name)\n"
         "  identify                      ask the instrument who it is\n"
         "  receive KIND -o FILE          fetch from the instrument and save as an RS data file:\n"
         "      performance-buffer, all-buffer  the edit buffer (.rbf); performance-buffer also\n"
         "                                fetches the buffer's tones and drum kits, because only\n"
         "                                the whole buffer is a file the program loads\n"
         "      tone-bank (.rtb), performance-bank (.rpb), drum-kits (.rdk), system (.r_s),\n"
         "      all (.rsa: the whole user memory),\n"
         "      everything (.syx: system, edit buffer and user memory, a raw SysEx backup)\n"
         "  send FILE [--no-verify]       send an RS data file, paced as a MIDI cable carries it:\n"
         "                                banks to the user memory, .rbf to the edit buffer,\n"
         "                                a .syx backup restores the whole instrument; then\n"
         "                                reads back every block sent, sends what differs\n"
         "                                again, and fails naming the slots still wrong\n"
         "  info FILE                     what a data file is, its unsound messages, its names\n"
         "  list FILE                     the names in a data file\n"
         "  show FILE [--tone N | --performance N | --part N P | --drum K | --system]\n"
         "                                every parameter of a block as label and value\n"
         "  diff FILE FILE [--tone N | --performance N | --part N P | --drum K | --system]\n"
         "       [--a-tone N --b-tone M | --a-drum K --b-drum L | ...]\n"
         "                                the parameters that differ between two sounds, or\n"
         "                                between everything two files hold; --a-X and --b-X\n"
         "                                choose the sound of the first or the second file only;\n"
         "                                a FILE may be a raw SysEx file (.syx); exit code 0 when\n"
         "                                equal, 1 when they differ, 2 on trouble; as git's\n"
         "                                diff driver: git config diff.rs.command \"patchora-cli diff\"\n"
         "  sync FILE [--apply] [--only LIST]\n"
         "                                the slots of FILE (a .syx backup, .rsa, a bank file, an\n"
         "                                edit buffer .rbf, a .rpl or .rtl library) read from the\n"
         "                                instrument and compared: one line per slot that differs\n"
         "                                (kind, location as U:010, the instrument's name, the\n"
         "                                file's name, bytes that differ); exit code 1 when any\n"
         "                                differ, 0 when equal. --apply writes only those slots to\n"
         "                                the instrument, reads them back and exits 0 when the\n"
         "                                instrument then equals the file. --only takes locations\n"
         "                                separated by commas: U:010 (any kind there), tone/U:010,\n"
         "                                performance/U:001, drum-kit/U:002, buffer-tone/B:003\n"
         "  export cubase-script|cakewalk-ins|cakewalk-drum-map|drum-map -o FILE [--from FILE]\n"
         "         [--layout banks|instruments] [--template gm64|gm88|expanded]\n"
         "         [--kit U1|U2|1-20] [--channel C]\n"
         "                                without --from: the banks of the data folder\n"
         "  find [QUERY] [--kind tone|performance|drum|mfx|arpeggio] [--tag T] [--favourites]\n"
         "                                the sounds of the catalogue whose name, category, file\n"
         "                                name or tag holds QUERY: FILE:ENTRY, kind, name,\n"
         "                                category, tags and * for a favourite, tab separated;\n"
         "                                exit code 1 when nothing is found\n"
         "  tag FILE:ENTRY TAG...          tag the sound at ENTRY (as find numbers it) of FILE;\n"
         "                                tags live in the catalogue, the file is not changed\n"
         "  similar FILE:ENTRY [--count N] the N sounds (10) nearest to it, with their distance\n"
         "  duplicates                    groups of sounds with the same bytes under any name\n"
         "  decode FILE                   every MIDI message of a .syx or RS data file, one line\n"
         "                                each: its kind, block, parameter label and value as the\n"
         "                                editors show it; exit code 1 when any message is unsound\n"
         "                                (bad checksum, truncated, unknown address), naming why\n"
         "  demo [-o DIR]                 round trip with the built-in simulated instrument;\n"
         "                                writes its files to DIR (default: DATA-FOLDER/demo)\n"
         "ports: --sim is the built-in simulated instrument; --in/--out take a list index or a\n"
         "  name. Without them the ports saved in the data folder's Patchora.ini are used, else\n"
         "  the built-in simulated instrument.\n"
         "data folder: --data-dir, else PATCHORA_DATA_DIR, else the program's folder when it holds\n"
         "  Patchora.ini or perfbn1.dat, else the per-user data folder; seeded with the preset\n"
         "  data on first use. A user bank received whole also updates its copy there.\n"
         "catalogue: DATA-FOLDER/catalogue.db indexes every RS data file, .syx backup and library\n"
         "  file in the data folder and its subfolders; each command brings it up to date first.\n"
         "exit codes: 0 done, 1 failed, 2 usage error\n";
}

ParseOutcome ParseCliOptions(const std::vector<std::string>& arguments) {
  ParseOutcome outcome;
  CliOptions o;
  ArgumentReader reader(arguments);
  // Every error path goes through here: it stores the text and returns the outcome with options
  // left empty.
  auto fail = [&](std::string text) {
    outcome.error = std::move(text);
    return outcome;
  };
  while (!reader.Done()) {
    const std::string arg = reader.Next();
    auto value = [&]() -> std::optional<std::string> { return reader.Value(); };
    // Checked in order as met, so an earlier bad option still fails first, while a later one is
    // never looked at.
    if (arg == "--help" || arg == "-h") {
      outcome.help = true;
      return outcome;
    } else if (arg == "--version") {
      outcome.version = true;
      return outcome;
    } else if (arg == "--data-dir") {
      // The assignment is the test: a missing value leaves the optional empty and fails. The value
      // may be empty or start with a dash.
      if (!(o.dataDir = value())) return fail("--data-dir needs a folder");
    } else if (arg == "--sim") {
      o.sim = true;
    } else if (arg == "--in") {
      if (!(o.inPort = value())) return fail("--in needs a port index or name");
    } else if (arg == "--out") {
      if (!(o.outPort = value())) return fail("--out needs a port index or name");
    } else if (arg == "--api") {
      const auto v = value();
      if (!v || (*v != "alsa" && *v != "jack")) return fail("--api takes alsa or jack");
      o.api = *v;
    } else if (arg == "--device-id") {
      const auto v = value();
      // A missing value and an unparsable one give the same error.
      const auto id = v ? ParseInt(*v, 0, kMaxDeviceId) : std::nullopt;
      if (!id) return fail("--device-id takes a number 0-127");
      o.deviceId = static_cast<std::uint8_t>(*id);
    } else if (arg == "--timeout") {
      const auto v = value();
      char* end = nullptr;
      // strtod must consume the whole text. The test !(seconds > 0.0) also rejects NaN, and the
      // upper bound of 86400 seconds rejects "inf". An empty value passes the end check but parses
      // as 0 and fails.
      const double seconds = v ? std::strtod(v->c_str(), &end) : 0.0;
      if (!v || end != v->c_str() + v->size() || !(seconds > 0.0) || seconds > 86400.0)
        return fail("--timeout takes a number of seconds above 0");
      o.timeoutSeconds = seconds;
    } else if (arg == "-o" || arg == "--output") {
      const auto v = value();
      if (!v || v->empty()) return fail("-o needs a file");
      o.output = *v;
    } else if (arg == "--from") {
      const auto v = value();
      if (!v || v->empty()) return fail("--from needs a file");
      o.from = *v;
    } else if (arg == "--layout") {
      const auto v = value();
      if (!v || (*v != "banks" && *v != "instruments")) return fail("--layout takes banks or instruments");
      o.layout = *v;
    } else if (arg == "--template") {
      const auto v = value();
      if (!v || (*v != "gm64" && *v != "gm88" && *v != "expanded"))
        return fail("--template takes gm64, gm88 or expanded");
      o.drumTemplate = *v;
    } else if (arg == "--kit") {
      const auto v = value();
      // Either of the two user kit names, or a preset number parsed by ParseInt within 1-20.
      if (!v || (*v != "U1" && *v != "U2" && !ParseInt(*v, 1, 20)))
        return fail("--kit takes U1, U2 or a preset kit number 1-20");
      o.kit = *v;
    } else if (arg == "--channel") {
      const auto v = value();
      const auto c = v ? ParseInt(*v, 1, kMidiChannels) : std::nullopt;
      if (!c) return fail("--channel takes a number 1-16");
      o.channel = *c;
    } else if (IsSelector(arg)) {
      // --a-X and --b-X select for one side of diff; --X for both (and for show).
      const bool sided = arg.rfind("--a-", 0) == 0 || arg.rfind("--b-", 0) == 0;
      // Strips the side prefix so both spellings share the checks below, for example "--b-drum"
      // becomes "--drum".
      const std::string name = sided ? "--" + arg.substr(4) : arg;
      SoundSelector chosen;
      if (name == "--tone" || name == "--performance" || name == "--drum") {
        const auto v = value();
        // Drum kits are numbered 1-2; tones and performances 1-128.
        const int high = name == "--drum" ? 2 : 128;
        const auto n = v ? ParseInt(*v, 1, high) : std::nullopt;
        if (!n) return fail(arg + " takes a number 1-" + std::to_string(high));
        chosen = {name == "--tone" ? ShowWhat::Tone : name == "--drum" ? ShowWhat::Drum : ShowWhat::Performance, *n, 0};
      } else if (name == "--part") {
        const auto n = value();
        // --part reads two words. When the first is missing the second read also gives nullopt,
        // and both fail with one message.
        const auto p = value();
        const auto number = n ? ParseInt(*n, 0, 128) : std::nullopt;
        const auto part = p ? ParseInt(*p, 1, 16) : std::nullopt;
        if (!number || !part) return fail(arg + " takes a performance 1-128 (0 for the buffer) and a part 1-16");
        chosen = {ShowWhat::Part, *number, *part};
      } else {
        chosen = {ShowWhat::System, 0, 0};
      }
      // A selector without a side fills the shared fields; a sided one sets sideA or sideB, chosen
      // by the character after "--". A repeated selector overwrites the earlier one.
      if (!sided) {
        o.show = chosen.show;
        o.showIndex = chosen.index;
        o.showPart = chosen.part;
      } else {
        (arg[2] == 'a' ? o.sideA : o.sideB) = chosen;
      }
    } else if (arg == "--kind") {
      const auto v = value();
      if (!v || (*v != "tone" && *v != "performance" && *v != "drum" && *v != "mfx" && *v != "arpeggio"))
        return fail("--kind takes tone, performance, drum, mfx or arpeggio");
      o.kind = *v;
    } else if (arg == "--tag") {
      const auto v = value();
      if (!v || v->empty()) return fail("--tag needs a tag");
      o.tag = *v;
    } else if (arg == "--favourites") {
      o.favourites = true;
    } else if (arg == "--no-verify") {
      o.verify = false;
    } else if (arg == "--count") {
      const auto v = value();
      const auto n = v ? ParseInt(*v, 1, 1000) : std::nullopt;
      if (!n) return fail("--count takes a number 1-1000");
      o.count = *n;
    } else if (arg == "--apply") {
      o.apply = true;
    } else if (arg == "--only") {
      const auto v = value();
      if (!v || v->empty()) return fail("--only needs a list of locations such as U:010,tone/U:011");
      o.only = *v;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return fail("unknown option " + arg);
    } else if (o.command.empty()) {
      o.command = arg;
    } else {
      o.args.push_back(arg);
    }
  }
  // Runs after the walk, so a command is required unless --help or --version ended parsing
  // earlier.
  if (o.command.empty()) return fail("no command given");
  // Checked after all words are read, so the order of --sim and --in/--out does not matter.
  if (o.sim && (o.inPort || o.outPort)) return fail("--sim and --in/--out exclude each other");
  outcome.options = std::move(o);
  return outcome;
}

}  // namespace patchora::cli
