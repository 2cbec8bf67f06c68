// diff: two sounds, or two whole data files, parameter by parameter.
#include <algorithm>
#include <iomanip>

#include "cli/CommandContext.h"
#include "cli/OutputText.h"
#include "core/Names.h"
#include "library/CompareSources.h"
#include "library/SoundCompare.h"

namespace patchora::cli {

namespace {

// Width of the label column in Print; labels longer than this push the rest of their row to the
// right.
constexpr int kLabelWidth = 28;
// Width of the first side's text column in Print, so the " | " separators line up when the texts
// are short enough.
constexpr int kTextWidth = 16;
// Exit codes as the standard diff tool gives them: 0 equal, 1 different, 2 trouble.
constexpr int kExitDiffers = 1;
// Returned when a CommandError is caught in RunDiff: a file that cannot be loaded, a selected
// sound missing from a file, or two files whose kinds do not match.
constexpr int kExitTrouble = 2;
// In this mode the old and new files are the second and fifth words, and the first word names the
// path shown in the header.
constexpr std::size_t kGitDriverWords = 7;
// A side named by this path is taken as absent, so RunDiff reports an added or deleted file
// instead of loading it.
constexpr const char* kNoFile = "/dev/null";

// Kit block index b maps to kDrumBlockKinds[b], so this order must match the block order the kit
// arrays use.
constexpr MapKind kDrumBlockKinds[kDrumBlocksPerKit] = {MapKind::DrumCommon, MapKind::DrumPitch, MapKind::DrumLevel,
                                                        MapKind::DrumPan, MapKind::DrumReverb};

// Adds the common block under `title`, then one part block per part, titled "<title> part 1"
// onward.
void AddPerformance(Sound& s, const std::string& title, const ByteString& common,
                    const std::array<ByteString, kPartCount>& parts) {
  s.blocks.push_back({title, MapKind::PerformanceCommon, common});
  for (int p = 0; p < kPartCount; ++p)
    s.blocks.push_back({title + " part " + std::to_string(p + 1), MapKind::Part, parts[static_cast<std::size_t>(p)]});
}

// `blockOf` maps a block index to its bytes, so the same code serves the edit buffer's flat block
// array and the user kits' per-kit arrays; titles run "block 0" onward.
void AddDrumKit(Sound& s, const std::string& title, const auto& blockOf) {
  for (int b = 0; b < kDrumBlocksPerKit; ++b)
    s.blocks.push_back({title + " block " + std::to_string(b), kDrumBlockKinds[b], blockOf(b)});
}

// False when every block is empty, which RunDiff reports as the selected sound not being in the
// file.
bool AnyHeld(const Sound& s) {
  return std::any_of(s.blocks.begin(), s.blocks.end(), [](const SoundBlock& b) { return !b.bytes.empty(); });
}

// Everything a loaded file holds, area by area; the kind names the areas, so only files that
// hold the same areas compare.
Sound WholeFile(const Instrument& inst) {
  // Blocks are added area by area, and every record of an area that holds data is added, including
  // its empty records.
  Sound s;
  std::vector<std::string> areas;
  if (!inst.SystemBlock.empty()) {
    areas.push_back("system settings");
    s.blocks.push_back({"System settings", MapKind::System, inst.SystemBlock});
  }
  // A non-empty performance common block is what marks the edit buffer as present, here and in
  // Selected.
  if (!inst.Buffer.PerformanceCommon.empty()) {
    areas.push_back("edit buffer");
    AddPerformance(s, "Edit buffer performance", inst.Buffer.PerformanceCommon, inst.Buffer.Parts);
    for (int p = 0; p < kPartCount; ++p)
      s.blocks.push_back({"Edit buffer tone of part " + std::to_string(p + 1), MapKind::Tone,
                          inst.Buffer.PartTones[static_cast<std::size_t>(p)]});
    for (int k = 0; k < kTemporaryDrumKits; ++k)
      AddDrumKit(s, "Edit buffer drum kit " + std::to_string(k + 1), [&](int b) {
        // DrumKitBlockIndex turns a kit and block number into an index in the buffer's single
        // array of kit blocks.
        return inst.Buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(k, b))];
      });
  }
  // An area counts as held when the block given by `first` is non-empty in any of its records.
  const auto held = [](const auto& records, const auto& first) {
    return std::any_of(records.begin(), records.end(), [&](const auto& r) { return !first(r).empty(); });
  };
  if (held(inst.PerformanceBanks[0], [](const PerformanceRecord& r) -> const ByteString& { return r.Common; })) {
    areas.push_back("user performances");
    for (int n = 0; n < kBankSize; ++n) {
      const auto& r = inst.PerformanceBanks[0][static_cast<std::size_t>(n)];
      AddPerformance(s, "User performance " + std::to_string(n + 1), r.Common, r.Parts);
    }
  }
  if (held(inst.ToneBanks[0], [](const ToneRecord& r) -> const ByteString& { return r.Data; })) {
    areas.push_back("user tones");
    for (int n = 0; n < kBankSize; ++n)
      s.blocks.push_back({"User tone " + std::to_string(n + 1), MapKind::Tone, inst.ToneBanks[0][static_cast<std::size_t>(n)].Data});
  }
  // A user drum kit counts as held by its block 0 alone.
  if (held(inst.DrumKits, [](const DrumKitRecord& r) -> const ByteString& { return r.Blocks[0]; })) {
    areas.push_back("user drum kits");
    for (int k = 0; k < kUserDrumKits; ++k)
      AddDrumKit(s, "User drum kit " + std::to_string(k + 1),
                 [&](int b) { return inst.DrumKits[static_cast<std::size_t>(k)].Blocks[static_cast<std::size_t>(b)]; });
  }
  // Because the kind lists areas, a file holding system settings and user tones does not compare
  // with one holding only user tones.
  for (const auto& area : areas) s.kind += (s.kind.empty() ? "" : ", ") + area;
  s.title = "the whole file";
  return s;
}

// The sound a selector chooses, as `show` chooses it: from the edit buffer when the file holds
// one, else from the user banks.
Sound Selected(const Instrument& inst, const SoundSelector& o) {
  // Tone, performance and drum selections read the edit buffer whenever the file holds one; part
  // selection instead uses index 0 to mean the buffer.
  const bool buffer = !inst.Buffer.PerformanceCommon.empty();
  // Turns a 1-based index into an array slot and clamps 0 to slot 0, e.g. index 5 gives n 4 and
  // index 0 gives n 0.
  const auto n = static_cast<std::size_t>(std::max(o.index - 1, 0));
  Sound s;
  switch (o.show) {
    case ShowWhat::Summary:
      return WholeFile(inst);
    case ShowWhat::System:
      s.kind = "system settings";
      s.title = "System settings";
      s.blocks.push_back({s.title, MapKind::System, inst.SystemBlock});
      break;
    case ShowWhat::Tone:
      s.kind = "tone";
      // With an edit buffer, the index names a part, so anything above kPartCount is refused
      // before PartTones is read.
      if (buffer && o.index > kPartCount) throw CommandError("the edit buffer has part tones 1-16");
      s.title = buffer ? "Tone of part " + std::to_string(o.index) : "User tone " + std::to_string(o.index);
      s.blocks.push_back({s.title, MapKind::Tone, buffer ? inst.Buffer.PartTones[n] : inst.ToneBanks[0][n].Data});
      break;
    case ShowWhat::Performance:
      s.kind = "performance";
      s.title = buffer ? "Edit buffer performance" : "User performance " + std::to_string(o.index);
      if (buffer) AddPerformance(s, s.title, inst.Buffer.PerformanceCommon, inst.Buffer.Parts);
      else AddPerformance(s, s.title, inst.PerformanceBanks[0][n].Common, inst.PerformanceBanks[0][n].Parts);
      break;
    case ShowWhat::Part: {
      s.kind = "part";
      const auto part = static_cast<std::size_t>(o.part - 1);
      // Part index 0 picks the edit buffer's part whether or not the file holds a buffer; an
      // absent one yields an empty block, which AnyHeld then reports.
      const bool fromBuffer = o.index == 0;
      s.title = (fromBuffer ? "Edit buffer" : "User performance " + std::to_string(o.index)) + " part " +
                std::to_string(o.part);
      s.blocks.push_back({s.title, MapKind::Part, fromBuffer ? inst.Buffer.Parts[part] : inst.PerformanceBanks[0][n].Parts[part]});
      break;
    }
    case ShowWhat::Drum:
      s.kind = "drum kit";
      s.title = (buffer ? "Edit buffer drum kit " : "User drum kit ") + std::to_string(o.index);
      AddDrumKit(s, s.title, [&](int b) {
        return buffer ? inst.Buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(static_cast<int>(n), b))]
                      : inst.DrumKits[n].Blocks[static_cast<std::size_t>(b)];
      });
      break;
  }
  return s;
}

// Prints a header in the style of unified diff, then only the blocks with differences and only
// their differing rows, each as label, first side and then second side.
void Print(std::ostream& out, const Comparison& comparison, const std::string& nameA, const std::string& nameB) {
  out << "--- " << nameA << "\n+++ " << nameB << '\n';
  for (const auto& block : comparison.blocks) {
    if (block.differences == 0) continue;
    out << block.title << '\n';
    for (const auto& row : block.rows)
      if (row.differs)
        out << "  " << std::left << std::setw(kLabelWidth) << row.label << ' ' << std::setw(kTextWidth) << row.textA
            << " | " << row.textB << std::right << '\n';
  }
  const std::size_t total = comparison.Differences();
  // A total of 1 prints "1 difference"; any other count, "differences".
  out << total << (total == 1 ? " difference\n" : " differences\n");
}

// An RS data file of any kind, or a raw SysEx file of DT1 messages.
void Load(Instrument& inst, const std::string& path) {
  // LoadCompareFile returns a reason only on failure; the error then reads as the path followed by
  // that reason.
  if (const auto why = LoadCompareFile(path, inst)) throw CommandError(path + " " + *why);
}

}  // namespace

int RunDiff(CommandContext& c) {
  const auto& given = c.options.args;
  // Git's external diff driver passes seven words: path, old file, old hash, old mode, new
  // file, new hash, new mode; and it takes any exit code but 0 as a failure of the driver.
  const bool git = given.size() == kGitDriverWords;
  // Any count other than the git driver's seven words or exactly two FILEs is a usage error,
  // raised before the try, so it is not turned into kExitTrouble here.
  if (!git && given.size() != 2) throw UsageError("diff needs two FILEs");
  // In the git form only the old and new files are kept, so the rest of the function sees two
  // paths either way.
  const std::vector<std::string> args = git ? std::vector<std::string>{given[1], given[4]} : given;
  if (git && (args[0] == kNoFile || args[1] == kNoFile)) {
    c.io.out << EscapedName(given[0]) << (args[0] == kNoFile ? ": new file\n" : ": deleted\n");
    return kExitOk;
  }
  try {
    Instrument a;
    Instrument b;
    Load(a, args[0]);
    Load(b, args[1]);
    // One selector from the show options serves both files unless --side options give each file
    // its own selector.
    const SoundSelector both{c.options.show, c.options.showIndex, c.options.showPart};
    const Sound soundA = Selected(a, c.options.sideA.value_or(both));
    const Sound soundB = Selected(b, c.options.sideB.value_or(both));
    if (!AnyHeld(soundA)) throw CommandError(soundA.title + " is not in " + args[0]);
    if (!AnyHeld(soundB)) throw CommandError(soundB.title + " is not in " + args[1]);
    std::string why;
    const auto comparison = CompareSounds({soundA.kind, soundA.title, soundA.blocks, &a},
                                          {soundB.kind, soundB.title, soundB.blocks, &b}, &why);
    if (!comparison) throw CommandError(args[0] + " holds " + soundA.kind + "; " + args[1] + " holds " + soundB.kind);
    // Equal sounds print nothing and exit 0 in both modes.
    if (comparison->Differences() == 0) return kExitOk;
    // In git mode the header shows the repository path prefixed with a/ and b/ rather than the
    // paths of the temporary files.
    Print(c.io.out, *comparison, git ? "a/" + given[0] : args[0], git ? "b/" + given[0] : args[1]);
    return git ? kExitOk : kExitDiffers;
  } catch (const CommandError& e) {
    c.io.err << "patchora-cli: " << e.what() << '\n';
    return kExitTrouble;
  }
}

}  // namespace patchora::cli
