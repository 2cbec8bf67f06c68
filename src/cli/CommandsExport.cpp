// export: the sequencer files.
#include <algorithm>

#include "cli/CommandContext.h"
#include "export/CakewalkInstruments.h"
#include "export/CubasePatchScript.h"
#include "export/DrumMap.h"
#include "export/PresetKitList.h"

namespace patchora::cli {

namespace {

constexpr int kDefaultPresetKit = 11;  // "12 STANDART 1"
constexpr std::uint8_t kOwnKitGroup = 1;
constexpr std::size_t kSourceGroupByte = 0;
constexpr std::size_t kSourceNumberByte = 1;

// The data the exports describe: the file given with --from, else the user bank copies of the
// data folder when one is given, else nothing but the factory names.
void LoadSource(CommandContext& c) {
  if (!c.options.from.empty()) {
    LoadInto(c.inst, c.options.from);
    return;
  }
  if (!c.options.dataDir) return;
  for (const char* name : {"perfbn0.dat", "tonebn0.dat", "drumbn0.dat"}) {
    const std::filesystem::path path = std::filesystem::path(*c.options.dataDir) / name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    try {
      LoadInto(c.inst, path);
    } catch (const CommandError& e) {
      c.io.err << "patchora-cli: note: " << e.what() << ", skipped\n";
    }
  }
}

const DrumKitRecord& UserKit(const CommandContext& c) {
  const auto& kit = c.inst.DrumKits[c.options.kit == "U2" ? 1 : 0];
  if (kit.Blocks[0].size() < kDrumBlock0Size)
    throw CommandError("user drum kit " + *c.options.kit + " is not in the data (use --from FILE)");
  return kit;
}

bool IsUserKit(const CommandContext& c) { return c.options.kit && c.options.kit->front() == 'U'; }

// The preset kit (0-19) whose note names the map takes: a user kit's source kit, or the
// preset kit named on the command line.
int SourceKit(const CommandContext& c) {
  if (!c.options.kit) return kDefaultPresetKit;
  if (!IsUserKit(c)) return std::stoi(*c.options.kit) - 1;
  const ByteString& block0 = UserKit(c).Blocks[0];
  const int number = block0[kSourceNumberByte];
  const int kit = block0[kSourceGroupByte] == kOwnKitGroup ? number : number + kOwnPresetKits;
  return std::clamp(kit, 0, kPresetDrumKits - 1);
}

std::string KitName(const CommandContext& c) {
  if (!c.options.kit) return {};
  if (IsUserKit(c)) return UserKit(c).Name();
  return std::string(kPresetKitEntries[static_cast<std::size_t>(SourceKit(c))].Name);
}

DrumMapTemplate TemplateOf(const std::string& name) {
  if (name == "gm88") return DrumMapTemplate::Gm88;
  if (name == "expanded") return DrumMapTemplate::Expanded;
  return DrumMapTemplate::Gm64;
}

}  // namespace

int RunExport(CommandContext& c) {
  const auto& o = c.options;
  if (o.args.size() != 1) throw UsageError("export needs one of cubase-script, cakewalk-ins, cakewalk-drum-map, drum-map");
  if (o.output.empty()) throw UsageError("export needs -o FILE");
  const std::string& what = o.args[0];
  if (what != "cubase-script" && what != "cakewalk-ins" && what != "cakewalk-drum-map" && what != "drum-map")
    throw UsageError("unknown export " + what);
  LoadSource(c);
  if (what == "cubase-script") {
    WriteOutput(o.output, BuildCubaseScript(c.inst, o.layout == "instruments" ? ScriptLayout::ToneInstruments
                                                                                : ScriptLayout::ToneBanks));
  } else if (what == "cakewalk-ins") {
    WriteOutput(o.output, BuildInstrumentText(c.inst));
  } else if (what == "cakewalk-drum-map") {
    WriteOutput(o.output, BuildDrumMapText(KitName(c)));
  } else {
    const DrumMap map = BuildDrumMapTemplate(TemplateOf(o.drumTemplate), DrumMapSoundNames(SourceKit(c)), o.channel - 1);
    WriteOutput(o.output, SerializeDrumMap(map));
  }
  c.io.out << "wrote " << o.output << '\n';
  return kExitOk;
}

}  // namespace patchora::cli
