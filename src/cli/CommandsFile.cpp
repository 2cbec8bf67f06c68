// info, list and show: what a data file holds.
#include <iomanip>
#include <sstream>

#include "cli/CommandContext.h"
#include "cli/OutputText.h"
#include "core/Names.h"
#include "export/PatchListing.h"
#include "files/AtomicFile.h"
#include "files/DataFileKinds.h"
#include "params/BlockDescription.h"

namespace patchora::cli {

namespace {

// Width of the label column in Describe's parameter lines.
constexpr int kLabelWidth = 28;

std::filesystem::path FileArgument(const CommandContext& c) {
  // Exactly one FILE is taken; the usage message names the command that was run.
  if (c.options.args.size() != 1) throw UsageError(c.options.command + " needs one FILE");
  return c.options.args[0];
}

// Which areas of the image hold data after a load.
struct Contents {
  // Counts are of records in user bank 0 that hold data; the two flags say whether the buffer and
  // the system block were loaded.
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
  // A user drum kit counts as held when its block 0 holds data.
  for (int k = 0; k < kUserDrumKits; ++k) s.userDrumKits += inst.DrumKits[static_cast<std::size_t>(k)].Blocks[0].empty() ? 0 : 1;
  s.buffer = !inst.Buffer.PerformanceCommon.empty();
  s.system = !inst.SystemBlock.empty();
  return s;
}

// Each byte outside printable ASCII 32-126 becomes a space, e.g. a tab or byte 0x80; the length
// stays the same, so names keep their column width.
std::string Printable(std::string text) {
  for (char& ch : text)
    if (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) > 126) ch = ' ';
  return text;
}

// Only trailing spaces go, so a name made only of spaces becomes empty and PrintNames skips it.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string BlockName(const ByteString& block, std::size_t offset) {
  // An empty block gives an empty name, which PrintNames then skips, so NameAt is only called on
  // blocks that hold data.
  return block.empty() ? std::string() : Printable(NameAt(block, offset));
}

constexpr int kNamesPerRow = 4;

// The names numbered from 001 in rows of four, so that a bank reads like the grid.
template <typename Records, typename NameOf>
void PrintNames(std::ostream& out, const std::string& title, const Records& records, NameOf nameOf) {
  out << title << ":\n";
  int number = 0;
  int inRow = 0;
  for (const auto& record : records) {
    // `number` counts every record, empty ones included, so a printed number is the record's slot,
    // e.g. a name in the third record prints as 003 even when the first two are empty.
    ++number;
    const std::string name = Trimmed(nameOf(record));
    if (name.empty()) continue;
    // The fill goes back to a space right after the number, so the name's padding is spaces and
    // not zeros.
    out << "  " << std::setw(3) << std::setfill('0') << number << std::setfill(' ') << ' '
        << std::left << std::setw(static_cast<int>(kNameLength)) << name << std::right;
    // `inRow` counts only printed names, so skipped records do not leave gaps in a row.
    if (++inRow == kNamesPerRow) {
      out << '\n';
      inRow = 0;
    }
  }
  // Ends a last row that holds fewer than four names.
  if (inRow != 0) out << '\n';
}

// One line per parameter, label then shown text, so that two patches compare with diff.
void Describe(std::ostream& out, const std::string& title, MapKind kind, const ByteString& block, const Instrument& inst) {
  // An absent block is an error naming the title, so show reports a missing sound and never prints
  // an empty listing.
  if (block.empty()) throw CommandError(title + " is not in this file");
  out << title << '\n';
  for (const auto& line : DescribeBlock(kind, block, inst))
    out << "  " << std::left << std::setw(kLabelWidth) << line.label << ' ' << line.text << '\n';
  // Restores right alignment, which the loop leaves set to left.
  out << std::right;
}

// Kit block b is described with the map kind kDrumBlockKinds[b]; the order must follow the kit's
// block order.
constexpr MapKind kDrumBlockKinds[kDrumBlocksPerKit] = {MapKind::DrumCommon, MapKind::DrumPitch, MapKind::DrumLevel,
                                                        MapKind::DrumPan, MapKind::DrumReverb};

}  // namespace

void PrintFileInfo(CommandContext& c, const std::filesystem::path& path, Instrument& inst) {
  const ByteString bytes = ReadDataFileBytes(path);
  // The length alone decides the kind; an empty kind means an unknown length, and such a file is
  // refused before anything is loaded.
  const std::string kind = DataFileKindOfLength(bytes.size());
  if (kind.empty())
    throw CommandError(path.string() + " is not an RS data file (" + std::to_string(bytes.size()) + " bytes)");
  // Loads into the image the caller passes; RunDemo passes a fresh Instrument for each file, so
  // what one file loads does not carry into the next.
  const auto result = LoadInto(inst, path);
  auto& out = c.io.out;
  out << EscapedPath(path) << ": " << bytes.size() << " bytes, " << kind << '\n';
  out << "messages loaded: " << result.messages << ", passed over as unsound: " << result.passedOver << '\n';
  const Contents s = ContentsOf(inst);
  if (s.userPerformances)
    PrintNames(out, "user performances (" + std::to_string(s.userPerformances) + ")", inst.PerformanceBanks[0],
               [](const PerformanceRecord& r) { return BlockName(r.Common, kPerformanceNameOffset); });
  if (s.userTones)
    PrintNames(out, "user tones (" + std::to_string(s.userTones) + ")", inst.ToneBanks[0],
               [](const ToneRecord& r) { return BlockName(r.Data, kToneNameOffset); });
  if (s.userDrumKits) {
    // Both user kit names are passed, and PrintNames skips any whose printable name trims to
    // empty.
    const std::vector<std::string> kits{Printable(inst.DrumKits[0].Name()), Printable(inst.DrumKits[1].Name())};
    PrintNames(out, "user drum kits (" + std::to_string(s.userDrumKits) + ")", kits, [](const std::string& n) { return n; });
  }
  if (s.buffer) {
    out << "edit buffer performance: " << BlockName(inst.Buffer.PerformanceCommon, kPerformanceNameOffset) << '\n';
    PrintNames(out, "edit buffer part tones", inst.Buffer.PartToneNames, [](const std::string& n) { return Printable(n); });
  }
  if (s.system) out << "system settings\n";
}

int RunInfo(CommandContext& c) {
  PrintFileInfo(c, FileArgument(c), c.inst);
  return kExitOk;
}

int RunList(CommandContext& c) {
  LoadInto(c.inst, FileArgument(c));
  const Contents s = ContentsOf(c.inst);
  // The listings are built with CRLF line ends; dropping each '\r' leaves plain newlines for the
  // terminal.
  auto text = [](const std::string& crlf) {
    std::string out;
    for (char ch : crlf)
      if (ch != '\r') out += ch;
    return out;
  };
  auto& out = c.io.out;
  if (s.userPerformances) out << text(UserPerformanceBankListing(c.inst)) << '\n';
  if (s.userTones) out << text(UserToneBankListing(c.inst)) << '\n';
  if (s.userDrumKits) {
    out << "     Drum Kit User Bank\n";
    for (int k = 0; k < kUserDrumKits; ++k)
      out << "U0" << k + 1 << "  " << Printable(c.inst.DrumKits[static_cast<std::size_t>(k)].Name()) << '\n';
  }
  if (s.buffer) {
    out << "     Edit Buffer\nPerformance  " << BlockName(c.inst.Buffer.PerformanceCommon, kPerformanceNameOffset) << '\n';
    for (int p = 0; p < kPartCount; ++p)
      out << "Part " << std::setw(2) << std::setfill(' ') << p + 1 << "  "
          << Printable(c.inst.Buffer.PartToneNames[static_cast<std::size_t>(p)]) << '\n';
    for (int k = 0; k < kTemporaryDrumKits; ++k)
      out << "Drum Kit " << k + 1 << "  "
          << BlockName(c.inst.Buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(k, 0))], kDrumNameOffset) << '\n';
  }
  if (s.system) out << "     System Settings\n";
  return kExitOk;
}

int RunShow(CommandContext& c) {
  LoadInto(c.inst, FileArgument(c));
  const auto& o = c.options;
  const Instrument& inst = c.inst;
  const bool buffer = ContentsOf(inst).buffer;
  auto& out = c.io.out;
  // The 1-based index becomes an array slot, with 0 clamped to slot 0, as in diff's Selected.
  const auto n = static_cast<std::size_t>(std::max(o.showIndex - 1, 0));
  switch (o.show) {
    case ShowWhat::Summary:
      // A summary is the same output as list; RunList reads the FILE argument itself.
      return RunList(c);
    case ShowWhat::System:
      Describe(out, "System settings", MapKind::System, inst.SystemBlock, inst);
      break;
    case ShowWhat::Tone:
      if (buffer) {
        // With an edit buffer, the index names a part, so anything above kPartCount is refused
        // before PartTones is read.
        if (o.showIndex > kPartCount) throw CommandError("the edit buffer has part tones 1-16");
        Describe(out, "Tone of part " + std::to_string(o.showIndex), MapKind::Tone, inst.Buffer.PartTones[n], inst);
      } else {
        Describe(out, "User tone " + std::to_string(o.showIndex), MapKind::Tone, inst.ToneBanks[0][n].Data, inst);
      }
      break;
    case ShowWhat::Performance:
      if (buffer) Describe(out, "Edit buffer performance", MapKind::PerformanceCommon, inst.Buffer.PerformanceCommon, inst);
      else
        Describe(out, "User performance " + std::to_string(o.showIndex), MapKind::PerformanceCommon,
                 inst.PerformanceBanks[0][n].Common, inst);
      break;
    case ShowWhat::Part: {
      const auto part = static_cast<std::size_t>(o.showPart - 1);
      // Part index 0 means the edit buffer's part; any other index is a user performance.
      if (o.showIndex == 0)
        Describe(out, "Edit buffer part " + std::to_string(o.showPart), MapKind::Part, inst.Buffer.Parts[part], inst);
      else
        Describe(out, "User performance " + std::to_string(o.showIndex) + " part " + std::to_string(o.showPart),
                 MapKind::Part, inst.PerformanceBanks[0][n].Parts[part], inst);
      break;
    }
    case ShowWhat::Drum:
      // Blocks are described in order, so a missing block stops the command after the blocks
      // before it were printed.
      for (int b = 0; b < kDrumBlocksPerKit; ++b) {
        const std::string title = "drum kit " + std::to_string(o.showIndex) + " block " + std::to_string(b);
        const auto kind = kDrumBlockKinds[b];
        if (buffer)
          Describe(out, "Edit buffer " + title, kind,
                   inst.Buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(static_cast<int>(n), b))], inst);
        else
          Describe(out, "User " + title, kind, inst.DrumKits[n].Blocks[static_cast<std::size_t>(b)], inst);
      }
      break;
  }
  return kExitOk;
}

}  // namespace patchora::cli
