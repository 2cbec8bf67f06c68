// export: the sequencer files.
#include "cli/CommandContext.h"
#include "export/CakewalkInstruments.h"
#include "export/CubasePatchScript.h"
#include "export/DrumMap.h"
#include "export/PresetKitList.h"
#include "params/DrumKitMap.h"

namespace patchora::cli {

namespace {

constexpr int kDefaultPresetKit = 11;  // "12 STANDART 1"

// The data the exports describe: the file given with --from, else the bank files of the data
// folder (the program's copy of the instrument's memory and the preset banks).
void LoadSource(CommandContext& c) {
  if (!c.options.from.empty()) LoadInto(c.inst, c.options.from);
  else ReadDataFolderBanks(c, c.inst);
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
  return SourceKitIndex(UserKit(c).Blocks[0]).value_or(kDefaultPresetKit);
}

std::string KitName(const CommandContext& c) {
  if (!c.options.kit) return {};
  if (IsUserKit(c)) return UserKit(c).Name();
  return PresetKitName(SourceKit(c));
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
