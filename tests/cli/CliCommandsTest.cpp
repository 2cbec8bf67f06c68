#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/MidiSession.h"
#include "cli/Progress.h"
#include "core/SysexCodec.h"
#include "files/AtomicFile.h"
#include "files/DataFileKinds.h"
#include "files/DataFiles.h"
#include "files/DataFolderLock.h"
#include "files/LastKnownState.h"
#include "midi/Receiver.h"
#include "support/LoadedImage.h"
#include "params/ParameterMap.h"
#include "params/SystemMap.h"
#include "sim/SimMemory.h"

namespace patchora::cli {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

long LineCount(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

using test::Loaded;

// Runs the tool in virtual time against the built-in simulated instrument, with a data
// folder of its own.
class CliTest : public testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("patchora-cli-test-" + std::to_string(::getpid()) + "-" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    hooks.virtualTime = true;
    // As for the program: the build tree's preset data are found from the program's folder.
    hooks.executableFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  }
  void TearDown() override { fs::remove_all(m_dir); }

  int Run(std::vector<std::string> args) {
    out.str({});
    err.str({});
    args.insert(args.begin(), {"--data-dir", DataDir().string()});
    const CliIo io{out, err, false};
    return RunCli(args, io, hooks);
  }
  std::string Path(const std::string& name) const { return (m_dir / name).string(); }
  fs::path DataDir() const { return m_dir / "data"; }
  void Write(const std::string& name, const ByteString& bytes) { ASSERT_TRUE(WriteFileAtomically(Path(name), bytes)); }

  CliHooks hooks;
  std::ostringstream out;
  std::ostringstream err;

 private:
  fs::path m_dir;
};

TEST_F(CliTest, IdentifyPrintsTheInstrumentAndSaysWhichPortsItUsed) {
  hooks.sim.deviceId = 0x11;
  ASSERT_EQ(Run({"--sim", "identify"}), kExitOk) << err.str();
  EXPECT_EQ(out.str(), "MIDI OK - Roland RS-5/9 Soft Ver.10.20 ***** Dev. ID: 17\n");

  // No port options and no saved ports: the built-in instrument, and the tool says so.
  ASSERT_EQ(Run({"identify"}), kExitOk) << err.str();
  EXPECT_THAT(out.str(), HasSubstr("Using the built-in simulated instrument: no MIDI ports saved in"));
  EXPECT_THAT(out.str(), HasSubstr("Dev. ID: 17"));
}

TEST_F(CliTest, ReceiveWritesAFileThatLoadsBack) {
  struct Case {
    const char* kind;
    std::size_t length;
  };
  for (const Case& c : {Case{"tone-bank", 7680}, Case{"drum-kits", 1218}, Case{"all-buffer", 2985},
                        Case{"system", 39}, Case{"performance-buffer", 2985}, Case{"performance-bank", 103296}}) {
    const std::string file = Path(std::string(c.kind) + ".bin");
    ASSERT_EQ(Run({"--sim", "receive", c.kind, "-o", file}), kExitOk) << c.kind << ": " << err.str();
    EXPECT_EQ(ReadWholeFile(file)->size(), c.length) << c.kind;
    ASSERT_EQ(Run({"info", file}), kExitOk) << c.kind << ": " << err.str();
    EXPECT_THAT(out.str(), HasSubstr("passed over as unsound: 0")) << c.kind;
  }
  // The receiver's own status texts are the progress.
  ASSERT_EQ(Run({"--sim", "receive", "tone-bank", "-o", Path("t.rtb")}), kExitOk);
  EXPECT_THAT(out.str(), HasSubstr("Tone User Bank: 128/128  TONE USER BANK RECEIVED!\n"));
  // A user bank received whole also replaces the data folder's copy.
  EXPECT_EQ(ReadWholeFile(DataDir() / "tonebn0.dat")->size(), 6144u);
}

TEST_F(CliTest, SendReachesTheInstrumentWithoutOutrunningTheCable) {
  ASSERT_EQ(Run({"--sim", "receive", "all", "-o", Path("all.rsa")}), kExitOk) << err.str();
  ASSERT_EQ(Run({"--sim", "receive", "all-buffer", "-o", Path("buffer.rbf")}), kExitOk) << err.str();
  // One tone and one buffer part changed, so that only a send explains what the instrument holds.
  Instrument banks = Loaded(*ReadWholeFile(Path("all.rsa")));
  banks.ToneBanks[0][5].Data[kToneNameOffset] = 'Z';
  Write("changed.rsa", BuildFileImage(banks, "rsa"));
  Instrument buffer = Loaded(*ReadWholeFile(Path("buffer.rbf")));
  buffer.Buffer.Parts[3][1] ^= 1;
  Write("changed.rbf", BuildFileImage(buffer, "rbf"));

  // The simulated instrument's receive buffer loses bytes whenever the sender outruns the
  // cable: it holds one whole performance entry (807 bytes), not two.
  hooks.sim.wireModel = true;
  hooks.sim.receiveBufferSize = 1024;
  for (const char* file : {"changed.rsa", "changed.rbf"}) {
    Instrument memory;
    std::size_t lost = 1;
    hooks.inspectSimulated = [&](const SimulatedInstrument& sim) {
      memory = sim.Memory();
      lost = sim.BytesLost();
    };
    ASSERT_EQ(Run({"--sim", "send", Path(file)}), kExitOk) << file << ": " << err.str();
    EXPECT_EQ(lost, 0u) << file;
    const std::string extension = fs::path(file).extension().string().substr(1);
    memory.DeviceId = kDefaultDeviceId;
    EXPECT_EQ(BuildFileImage(memory, extension), *ReadWholeFile(Path(file))) << file;
  }
  EXPECT_THAT(out.str(), HasSubstr("Sending All Buffer Data: 35/35  Sending Buffer Data..."));
}

// receive everything writes the instrument's whole memory as it holds it; send restores all
// of it, system settings and edit buffer included, into another instrument.
TEST_F(CliTest, EverythingBacksUpTheWholeInstrumentAndSendRestoresIt) {
  Instrument held;
  hooks.inspectSimulated = [&](const SimulatedInstrument& sim) { held = sim.Memory(); };
  ASSERT_EQ(Run({"--sim", "receive", "everything", "-o", Path("backup.syx")}), kExitOk) << err.str();
  EXPECT_EQ(*ReadWholeFile(Path("backup.syx")), BuildMemoryDump(held, kDefaultDeviceId));
  EXPECT_THAT(out.str(), HasSubstr("received Everything: wrote 115218 bytes"));

  // One byte changed in each area, so that only a whole restore explains what the next
  // instrument holds.
  Instrument changed = Loaded(*ReadWholeFile(Path("backup.syx")));
  changed.SystemBlock[kSystemMasterKeyShiftOffset] ^= 1;
  changed.Buffer.PartTones[7][kToneNameOffset] = 'Q';
  changed.PerformanceBanks[0][100].Parts[15][1] ^= 1;
  changed.ToneBanks[0][127].Data[kToneNameOffset] = 'Z';
  changed.DrumKits[1].Blocks[4][60] ^= 1;
  const ByteString image = BuildFileImage(changed, "syx");
  ASSERT_EQ(image.size(), kInstrumentBackupLength);
  Write("changed.syx", image);

  hooks.sim.wireModel = true;
  hooks.sim.receiveBufferSize = 1024;
  std::size_t lost = 1;
  hooks.inspectSimulated = [&](const SimulatedInstrument& sim) {
    held = sim.Memory();
    lost = sim.BytesLost();
  };
  ASSERT_EQ(Run({"--sim", "send", Path("changed.syx")}), kExitOk) << err.str();
  EXPECT_EQ(lost, 0u);
  EXPECT_EQ(BuildMemoryDump(held, kDefaultDeviceId), image);
  EXPECT_THAT(out.str(), HasSubstr("changed.syx: 302 entries"));
}

// A DT1 has no acknowledgement: send reads every block back, sends what differs again, and
// fails naming the slot that still differs.
TEST_F(CliTest, SendVerifiesByReadingBackAndFailsNamingWhatDidNotArrive) {
  ASSERT_EQ(Run({"--sim", "receive", "all", "-o", Path("all.rsa")}), kExitOk) << err.str();
  Instrument sent = Loaded(*ReadWholeFile(Path("all.rsa")));
  sent.ToneBanks[0][9].Data[kToneNameOffset] = 'Q';
  sent.PerformanceBanks[0][40].Common[kPerformanceNameOffset] = 'Q';
  Write("b.rsa", BuildFileImage(sent, "rsa"));
  Instrument held;
  hooks.inspectSimulated = [&](const SimulatedInstrument& sim) { held = sim.Memory(); };

  // Messages: 1 identity request, 2 the system block request, then the user banks, 17 a
  // performance: message 683, performance 41's common (changed above), is lost on the way and
  // sent again.
  hooks.sim.faults.dropMessage = 3 + 40 * (kPartCount + 1);
  ASSERT_EQ(Run({"--sim", "send", Path("b.rsa")}), kExitOk) << err.str();
  EXPECT_THAT(out.str(), HasSubstr("sent " + Path("b.rsa") + ": 266 entries, verified (1 messages sent again)\n"));
  EXPECT_EQ(BuildFileImage(held, "rsa"), BuildFileImage(sent, "rsa"));
  // The last known state holds what the read-back found.
  LastKnownState state(DataDir());
  ASSERT_FALSE(state.Load().has_value());
  ASSERT_NE(state.Find({BlockKind::UserTone, 9, 0}), nullptr);
  EXPECT_EQ(state.Find({BlockKind::UserTone, 9, 0})->data, sent.ToneBanks[0][9].Data);

  // Without verification the lost message stays lost, and nothing says so but the count.
  ASSERT_EQ(Run({"--sim", "send", "--no-verify", Path("b.rsa")}), kExitOk) << err.str();
  EXPECT_THAT(out.str(), HasSubstr("sent " + Path("b.rsa") + ": 266 entries\n"));
  EXPECT_NE(BuildFileImage(held, "rsa"), BuildFileImage(sent, "rsa"));

  // An instrument whose input takes no message as long as a tone's, however often it is sent:
  // exit 1 naming the slot that differs (the other tones it held already).
  Write("b.rtb", BuildFileImage(sent, "rtb"));
  hooks.sim.faults.dropMessage = 0;
  hooks.sim.wireModel = true;
  hooks.sim.receiveBufferSize = kToneMessage - 1;
  EXPECT_EQ(Run({"--sim", "send", Path("b.rtb")}), kExitFailure);
  EXPECT_THAT(err.str(), HasSubstr("sent " + Path("b.rtb") + ": 128 entries, not verified: 1 BLOCK DID NOT ARRIVE: "
                                   "Tone U:010\n"));
  EXPECT_EQ(LineCount(err.str()), 1);
}

TEST_F(CliTest, ALostAnswerIsAskedForAgainAndASilentInstrumentTimesOut) {
  // Replies: 1 identity, 2 the system block asked for on the identity reply, then the tones;
  // the first answer for tone 3 is lost, and the request sent again after the silence brings it.
  hooks.sim.faults.dropReply = 5;
  ASSERT_EQ(Run({"--sim", "receive", "tone-bank", "-o", Path("t.rtb")}), kExitOk) << err.str();
  EXPECT_TRUE(fs::exists(Path("t.rtb")));

  // A time-out shorter than the silence before a repeat gives up with one clear line.
  EXPECT_EQ(Run({"--sim", "--timeout", "1", "receive", "tone-bank", "-o", Path("u.rtb")}), kExitFailure);
  EXPECT_THAT(err.str(), HasSubstr("no answer from the instrument for 1 s (block 2 of 128)"));
  EXPECT_EQ(LineCount(err.str()), 1);
  EXPECT_FALSE(fs::exists(Path("u.rtb")));

  // A lost identity answer is asked for again after 2 s of silence; a time-out shorter than
  // that gives up with one clear line.
  hooks.sim.faults.dropReply = 1;
  EXPECT_EQ(Run({"--sim", "--timeout", "1", "identify"}), kExitFailure);
  EXPECT_THAT(err.str(), HasSubstr("no answer to the identity request within 1 s"));
  hooks.sim.faults.dropReply = 1;
  ASSERT_EQ(Run({"--sim", "identify"}), kExitOk) << err.str();
  EXPECT_THAT(out.str(), HasSubstr("RS-5/9"));
}

TEST_F(CliTest, DemoWritesFilesThatLoadBackAndNamesTheFolder) {
  ASSERT_EQ(Run({"demo"}), kExitOk) << err.str();
  const fs::path folder = DataDir() / "demo";
  EXPECT_THAT(out.str(), HasSubstr("demo files written to " + folder.string() + "\n"));
  EXPECT_THAT(out.str(), HasSubstr("the instrument now plays \"PatchoraDemo\""));
  for (const char* file : {"demo.rsa", "demo.rbf", "demo.r_s"}) {
    ASSERT_EQ(Run({"info", (folder / file).string()}), kExitOk) << file << ": " << err.str();
    EXPECT_THAT(out.str(), HasSubstr("passed over as unsound: 0"));
  }
  EXPECT_THAT(out.str(), HasSubstr("system settings"));
  EXPECT_TRUE(fs::exists(folder / "Roland RS-5~9.ins"));
  ASSERT_EQ(Run({"info", (folder / "demo.rbf").string()}), kExitOk);
  EXPECT_THAT(out.str(), HasSubstr("edit buffer performance: PatchoraDemo\n"));
}

TEST_F(CliTest, CommandsThatWriteTheDataFolderRefuseWhileTheWindowedProgramHoldsIt) {
  // Reading the data folder (here for an export) needs no lock, before and while it is held.
  ASSERT_EQ(Run({"export", "cubase-script", "-o", Path("a.txt")}), kExitOk) << err.str();
  DataFolderLock program(DataDir(), std::string(kProgramLockName));
  ASSERT_EQ(program.Acquire(), DataFolderLockState::Held);
  const fs::path toneBank = DataDir() / "tonebn0.dat";
  const auto before = fs::last_write_time(toneBank);

  for (const std::vector<std::string>& writing : {std::vector<std::string>{"receive", "tone-bank", "-o", Path("t.rtb")},
                                                  std::vector<std::string>{"demo"}}) {
    EXPECT_EQ(Run(writing), kExitFailure) << writing[0];
    EXPECT_THAT(err.str(), HasSubstr("the windowed program is running on the data folder")) << writing[0];
  }
  EXPECT_FALSE(fs::exists(Path("t.rtb")));
  EXPECT_EQ(fs::last_write_time(toneBank), before);
  EXPECT_EQ(Run({"export", "cubase-script", "-o", Path("b.txt")}), kExitOk) << err.str();

  program.Release();
  EXPECT_EQ(Run({"receive", "tone-bank", "-o", Path("t.rtb")}), kExitOk) << err.str();
  // The command gave the lock back when it ended.
  EXPECT_EQ(program.Acquire(), DataFolderLockState::Held);
}

TEST_F(CliTest, ExportsTakeTheDataFolderBanksUnlessGivenAFile) {
  // First use seeds the data folder with the preset data.
  ASSERT_EQ(Run({"export", "cubase-script", "-o", Path("a.txt")}), kExitOk) << err.str();
  EXPECT_TRUE(fs::exists(DataDir() / "perfbn1.dat"));
  ByteString tones = *ReadWholeFile(DataDir() / "tonebn0.dat");
  const std::string name = "DataFolderTn";
  std::copy(name.begin(), name.end(), tones.begin() + kToneNameOffset);
  ASSERT_TRUE(WriteFileAtomically(DataDir() / "tonebn0.dat", tones));
  ASSERT_EQ(Run({"export", "cubase-script", "-o", Path("b.txt")}), kExitOk) << err.str();
  const auto script = ReadWholeFile(Path("b.txt"));
  EXPECT_THAT(std::string(script->begin(), script->end()), HasSubstr("DataFolderTn"));

  ASSERT_EQ(Run({"--sim", "receive", "all", "-o", Path("all.rsa")}), kExitOk);
  ASSERT_EQ(Run({"export", "cubase-script", "--from", Path("all.rsa"), "-o", Path("c.txt")}), kExitOk);
  const auto fromFile = ReadWholeFile(Path("c.txt"));
  EXPECT_THAT(std::string(fromFile->begin(), fromFile->end()), testing::Not(HasSubstr("DataFolderTn")));
}

TEST_F(CliTest, ExportsDrumMapsForPresetAndUserKits) {
  ASSERT_EQ(Run({"export", "drum-map", "-o", Path("a.drm"), "--kit", "12", "--channel", "10"}), kExitOk);
  const auto map = ReadWholeFile(Path("a.drm"));
  ASSERT_EQ(map->size(), 1630u);
  EXPECT_EQ((*map)[10 + 1], 9);  // channel byte of record 0
  ASSERT_EQ(Run({"--sim", "receive", "drum-kits", "-o", Path("k.rdk")}), kExitOk);
  ASSERT_EQ(Run({"export", "drum-map", "--template", "expanded", "--from", Path("k.rdk"), "--kit", "U2",
                 "-o", Path("b.drm")}),
            kExitOk)
      << err.str();
  EXPECT_EQ(ReadWholeFile(Path("b.drm"))->size(), 3230u);
  EXPECT_EQ(Run({"export", "drum-map", "--from", Path("k.rdk"), "--kit", "U1", "-o", Path("c.drm")}), kExitOk);
  ASSERT_EQ(Run({"export", "cakewalk-drum-map", "--kit", "12", "-o", Path("d.ins")}), kExitOk);
  const auto ins = ReadWholeFile(Path("d.ins"));
  EXPECT_THAT(std::string(ins->begin(), ins->end()), HasSubstr("STANDART 1"));
}

TEST_F(CliTest, ShowGivesOneLinePerParameterSoThatPatchesCompare) {
  ASSERT_EQ(Run({"--sim", "receive", "tone-bank", "-o", Path("t.rtb")}), kExitOk);
  Instrument inst = Loaded(*ReadWholeFile(Path("t.rtb")));
  // A shown one-byte parameter with room to change.
  const auto map = ParameterMapOf(MapKind::Tone);
  const auto param = std::find_if(map.begin(), map.end(), [&map](const ParameterSpec& s) {
    return s.rule != TextRule::Hidden && s.rule != TextRule::Mfx && s.lead == s.offset && s.max > s.min &&
           (s.offset + 1u >= MapBlockSize(MapKind::Tone) || map[s.offset + 1u].lead != s.offset);
  });
  ASSERT_NE(param, map.end());
  // Tone 2 is tone 1 but for that parameter.
  ByteString& tone = inst.ToneBanks[0][1].Data;
  tone = inst.ToneBanks[0][0].Data;
  tone[param->offset] = tone[param->offset] == param->min ? param->max : param->min;
  Write("t2.rtb", BuildFileImage(inst, "rtb"));

  ASSERT_EQ(Run({"show", Path("t2.rtb"), "--tone", "1"}), kExitOk) << err.str();
  const std::string first = out.str();
  ASSERT_EQ(Run({"show", Path("t2.rtb"), "--tone", "2"}), kExitOk) << err.str();
  const std::string second = out.str();
  std::istringstream a(first), b(second);
  std::string la, lb;
  std::vector<std::string> differing;
  long lines = 0;
  while (std::getline(a, la) && std::getline(b, lb)) {
    ++lines;
    if (la != lb) differing.push_back(lb);
  }
  EXPECT_EQ(LineCount(first), LineCount(second));
  EXPECT_GT(lines, 20);
  ASSERT_EQ(differing.size(), 2u) << second;  // the title and the changed parameter
  EXPECT_EQ(differing[0], "User tone 2");
  EXPECT_THAT(differing[1], HasSubstr(ParameterLabel(MapKind::Tone, param->offset)));

  EXPECT_EQ(Run({"show", Path("t2.rtb"), "--system"}), kExitFailure);
  EXPECT_THAT(err.str(), HasSubstr("System settings is not in this file"));
}

TEST_F(CliTest, DiffNamesWhatDiffersAndExitsAsTheDiffToolDoes) {
  ASSERT_EQ(Run({"--sim", "receive", "tone-bank", "-o", Path("a.rtb")}), kExitOk);
  ASSERT_EQ(Run({"--sim", "receive", "drum-kits", "-o", Path("kits.rdk")}), kExitOk);
  Instrument inst = Loaded(*ReadWholeFile(Path("a.rtb")));
  const auto map = ParameterMapOf(MapKind::Tone);
  const auto param = std::find_if(map.begin(), map.end(), [](const ParameterSpec& s) {
    return s.rule != TextRule::Hidden && s.rule != TextRule::Mfx && s.rule != TextRule::Name && s.lead == s.offset &&
           s.max > s.min;
  });
  ASSERT_NE(param, map.end());
  ByteString& tone = inst.ToneBanks[0][2].Data;
  tone[param->offset] = tone[param->offset] == param->min ? param->max : param->min;
  Write("b.rtb", BuildFileImage(inst, "rtb"));
  const std::string label = ParameterLabel(MapKind::Tone, param->offset);

  struct Case {
    std::vector<std::string> args;
    int exit;
    std::vector<std::string> out;  // texts the output holds
    std::string err;               // text the error stream holds
  };
  const Case cases[] = {
      {{"diff", Path("a.rtb"), Path("a.rtb")}, 0, {}, ""},
      {{"diff", Path("a.rtb"), Path("b.rtb"), "--tone", "1"}, 0, {}, ""},
      {{"diff", Path("a.rtb"), Path("b.rtb"), "--tone", "3"}, 1, {"User tone 3\n", label, "1 difference\n"}, ""},
      {{"diff", Path("a.rtb"), Path("b.rtb")}, 1, {"--- " + Path("a.rtb"), "User tone 3\n", label, "1 difference\n"}, ""},
      {{"diff", Path("a.rtb"), Path("kits.rdk")}, 2, {}, "a.rtb holds user tones; "},
      {{"diff", Path("a.rtb"), Path("b.rtb"), "--system"}, 2, {}, "System settings is not in"},
      {{"diff", Path("a.rtb"), Path("missing.rtb")}, 2, {}, "missing.rtb"},
      {{"diff", Path("a.rtb")}, 2, {}, "diff needs two FILEs"},
      // As git's diff driver: path, old file, hash, mode, new file, hash, mode; always exit 0.
      {{"diff", "bank.rtb", Path("a.rtb"), "1", "100644", Path("b.rtb"), "2", "100644"}, 0,
       {"--- a/bank.rtb\n+++ b/bank.rtb\nUser tone 3\n", label}, ""},
      {{"diff", "bank.rtb", "/dev/null", "0", "0", Path("b.rtb"), "2", "100644"}, 0, {"bank.rtb: new file"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(Run(c.args), c.exit) << err.str();
    if (c.out.empty()) {
      EXPECT_EQ(out.str(), "");
    }
    for (const auto& text : c.out) EXPECT_THAT(out.str(), HasSubstr(text));
    if (!c.err.empty()) {
      EXPECT_THAT(err.str(), HasSubstr(c.err));
    }
  }
  // Only the changed parameter is listed, with both texts.
  ASSERT_EQ(Run({"diff", Path("a.rtb"), Path("b.rtb"), "--tone", "3"}), 1);
  EXPECT_EQ(LineCount(out.str()), 5) << out.str();
  EXPECT_THAT(out.str(), HasSubstr(" | "));
}

TEST_F(CliTest, DiffChoosesEachSideOnItsOwnAndReadsSysexBackups) {
  ASSERT_EQ(Run({"--sim", "receive", "tone-bank", "-o", Path("a.rtb")}), kExitOk);
  Instrument inst = Loaded(*ReadWholeFile(Path("a.rtb")));
  ASSERT_NE(inst.ToneBanks[0][0].Data, inst.ToneBanks[0][1].Data);
  // A backup of one user tone: tone 2's bytes at tone 5's address.
  Write("tone5.syx", BuildDt1(kDefaultDeviceId, AddressOf({BlockKind::UserTone, 4}), inst.ToneBanks[0][1].Data));
  Write("noise.syx", ByteString(64, 0x33));

  struct Case {
    std::vector<std::string> args;
    int exit;
    std::string out;  // a text the output holds
    std::string err;  // a text the error stream holds
  };
  const Case cases[] = {
      {{"diff", Path("a.rtb"), Path("a.rtb"), "--a-tone", "1", "--b-tone", "2"}, 1, "User tone 1 / User tone 2", ""},
      {{"diff", Path("a.rtb"), Path("a.rtb"), "--a-tone", "2", "--b-tone", "2"}, 0, "", ""},
      // A side without a selector of its own takes the one given for both.
      {{"diff", Path("a.rtb"), Path("a.rtb"), "--tone", "2", "--b-tone", "1"}, 1, "User tone 2 / User tone 1", ""},
      {{"diff", Path("a.rtb"), Path("tone5.syx"), "--a-tone", "2", "--b-tone", "5"}, 0, "", ""},
      {{"diff", Path("tone5.syx"), Path("a.rtb"), "--tone", "5"}, 1, "User tone 5", ""},
      {{"diff", Path("a.rtb"), Path("a.rtb"), "--a-tone", "1", "--b-drum", "1"}, 2, "", "User drum kit 1 is not in"},
      {{"diff", Path("a.rtb"), Path("noise.syx"), "--tone", "1"}, 2, "", "noise.syx holds no sound data"},
      {{"diff", Path("a.rtb"), Path("a.rtb"), "--a-tone", "0"}, 2, "", "--a-tone takes a number 1-128"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(Run(c.args), c.exit) << err.str();
    if (c.out.empty()) {
      EXPECT_EQ(out.str(), "");
    } else {
      EXPECT_THAT(out.str(), HasSubstr(c.out));
    }
    if (!c.err.empty()) {
      EXPECT_THAT(err.str(), HasSubstr(c.err));
    }
  }
}

TEST_F(CliTest, BadInputFilesGiveOneLineAndExitOne) {
  Write("empty.rsa", {});
  Write("short.rbf", ByteString(2984, 0x10));
  Write("garbage.rsa", ByteString(112194, 0x7F));  // the length of all user banks, no messages
  Write("garbage.r_s", ByteString(39, 0xF0));
  Write("high.dat", ByteString(6144, 0x80));  // raw tone bank length, bytes no block may hold
  // A tone bank file whose messages address the edit buffer's part tones: it loads, but it
  // carries no user tone to send.
  ByteString temporary;
  for (int i = 0; i < 128; ++i) {
    const ByteString m = BuildDt1(kDefaultDeviceId, {0x02, static_cast<std::uint8_t>(i % 16), 0, 0}, ByteString(48, 0x20));
    temporary.insert(temporary.end(), m.begin(), m.end());
  }
  Write("temporary.rtb", temporary);
  // One bad checksum among 128 tones.
  ASSERT_EQ(Run({"--sim", "receive", "tone-bank", "-o", Path("t.rtb")}), kExitOk);
  ByteString damaged = *ReadWholeFile(Path("t.rtb"));
  damaged[60 * 7 + 58] ^= 1;
  Write("damaged.rtb", damaged);
  // Far longer than any data file; refused by its size, never read into memory.
  Write("huge.rsa", ByteString(16, 0x10));
  std::filesystem::resize_file(Path("huge.rsa"), std::uintmax_t{1} << 36);

  struct Case {
    const char* command;
    const char* file;
    const char* says;
  };
  const Case cases[] = {
      {"info", "empty.rsa", "is not an RS data file (0 bytes)"},
      {"send", "empty.rsa", "is not an RS data file (0 bytes)"},
      {"info", "short.rbf", "is not an RS data file (2984 bytes)"},
      {"send", "short.rbf", "is not an RS data file (2984 bytes)"},
      {"info", "garbage.rsa", "holds no sound data"},
      {"send", "garbage.rsa", "holds no sound data"},
      {"list", "garbage.rsa", "holds no sound data"},
      {"show", "garbage.r_s", "holds no sound data"},
      {"send", "high.dat", "holds no sound data"},
      {"send", "temporary.rtb", "does not carry the whole Tone User Bank (0 of 128 entries); nothing was sent"},
      {"send", "damaged.rtb", "1 of 128 messages are unsound; nothing was sent"},
      {"info", "missing.rsa", "cannot read"},
      {"info", "huge.rsa", "is not loaded: longer than any RS data file (68719476736 bytes"},
      {"send", "huge.rsa", "is not loaded: longer than any RS data file (68719476736 bytes"},
  };
  for (const Case& c : cases) {
    std::size_t messagesSeen = 0;
    hooks.inspectSimulated = [&](const SimulatedInstrument& sim) { messagesSeen = sim.Counters().messagesReceived; };
    EXPECT_EQ(Run({"--sim", c.command, Path(c.file)}), kExitFailure) << c.command << ' ' << c.file;
    EXPECT_THAT(err.str(), HasSubstr(c.says)) << c.command << ' ' << c.file;
    EXPECT_EQ(LineCount(err.str()), 1) << err.str();
    EXPECT_EQ(messagesSeen, 0u) << c.command << ' ' << c.file;
  }
  ASSERT_EQ(Run({"info", Path("damaged.rtb")}), kExitOk);
  EXPECT_THAT(out.str(), HasSubstr("messages loaded: 127, passed over as unsound: 1"));
}

TEST(CliProgress, PlainLinesCarryTheStatusOfTheirStepAndTheLastStatus) {
  std::ostringstream log;
  Progress plain(log, false);
  plain.Begin("Tone User Bank");
  plain.Update(0, 0);
  for (int n = 1; n <= 128; ++n) {
    plain.Update(n, 128);
    plain.Status("Tone:" + std::to_string(n) + " received");
  }
  plain.Status("TONE USER BANK RECEIVED!");
  plain.Finish();
  EXPECT_EQ(LineCount(log.str()), 12);
  EXPECT_THAT(log.str(), HasSubstr("Tone User Bank: 13/128  Tone:13 received\n"));
  EXPECT_THAT(log.str(), testing::EndsWith("Tone User Bank: 128/128  TONE USER BANK RECEIVED!\n"));

  std::ostringstream terminal;
  Progress bar(terminal, true);
  bar.Begin("Sending Tone User Bank");
  bar.Update(64, 128);
  bar.Status("Sending Tone 64");
  bar.Finish();
  EXPECT_THAT(terminal.str(), HasSubstr("\rSending Tone User Bank [###############               ] 64/128  Sending Tone 64"));
  EXPECT_THAT(terminal.str(), testing::EndsWith("\n"));
}

TEST(CliPorts, FindsAPortByIndexExactNameOrTheOnlyNameHoldingTheText) {
  const std::vector<std::string> outputs = {"Default output (sim in)", "sim in", "synth in"};
  struct Case {
    const char* wanted;
    std::optional<int> index;
  };
  for (const Case& c : {Case{"0", 0}, Case{"2", 2}, Case{"3", std::nullopt}, Case{"sim in", 1}, Case{"syn", 2},
                        Case{"in", std::nullopt}, Case{"Default", std::nullopt}, Case{"-1", std::nullopt}})
    EXPECT_EQ(FindPort(outputs, c.wanted, 1), c.index) << c.wanted;
}

TEST(CliUsage, ErrorsExitWithTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frob"},
      {"export", "drum-map"},
      {"export", "wave", "-o", "x"},
      {"receive", "anything", "-o", "x"},
      {"--timeout", "0", "identify"},
      {"--channel", "17", "export", "drum-map", "-o", "x"},
      {"--sim", "--in", "0", "identify"},
      {"--in", "0", "identify"},
      {"--api", "oss", "ports"},
      {"show", "x.rsa", "--part", "3"},
  };
  for (const auto& args : cases) {
    std::ostringstream out, err;
    const CliIo io{out, err, false};
    EXPECT_EQ(RunCli(args, io), kExitUsage) << testing::PrintToString(args);
    EXPECT_EQ(LineCount(err.str()), 1) << err.str();
  }
}

}  // namespace
}  // namespace patchora::cli
