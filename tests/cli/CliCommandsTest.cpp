#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/Identity.h"
#include "files/AtomicFile.h"

namespace patchora::cli {
namespace {

namespace fs = std::filesystem;

long LineCount(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// Runs the tool in virtual time against the simulated instrument, in a folder of its own.
class CliTest : public testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("patchora-cli-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                          "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    hooks.virtualTime = true;
  }
  void TearDown() override { fs::remove_all(m_dir); }

  int Run(std::vector<std::string> args) {
    out.str({});
    err.str({});
    const CliIo io{out, err, false};
    return RunCli(args, io, hooks);
  }
  std::string Path(const std::string& name) const { return (m_dir / name).string(); }

  CliHooks hooks;
  std::ostringstream out;
  std::ostringstream err;

 private:
  fs::path m_dir;
};

TEST_F(CliTest, IdentifyPrintsTheInstrument) {
  hooks.sim.deviceId = 0x11;
  ASSERT_EQ(Run({"--sim", "identify"}), kExitOk) << err.str();
  EXPECT_EQ(out.str(), "MIDI OK - Roland RS-5/9 Soft Ver.10.20 ***** Dev. ID: 17\n");
}

TEST_F(CliTest, ReceiveWritesTheFileOfItsKind) {
  struct Case {
    const char* kind;
    std::size_t length;
  };
  for (const Case& c : {Case{"tone-bank", 7680}, Case{"drum-kits", 1218}, Case{"all-buffer", 2985},
                        Case{"system", 39}, Case{"performance-buffer", 807}}) {
    const std::string file = Path(std::string(c.kind) + ".bin");
    ASSERT_EQ(Run({"--sim", "receive", c.kind, "-o", file}), kExitOk) << c.kind << ": " << err.str();
    const auto bytes = ReadWholeFile(file);
    ASSERT_TRUE(bytes) << c.kind;
    EXPECT_EQ(bytes->size(), c.length) << c.kind;
  }
  ASSERT_EQ(Run({"info", Path("tone-bank.bin")}), kExitOk) << err.str();
  EXPECT_THAT(out.str(), testing::HasSubstr("user tones: 128"));
}

TEST_F(CliTest, SilentInstrumentTimesOutWithAClearMessage) {
  hooks.sim.faults.dropReply = 5;  // identity reply is 1; tone 4 never comes
  EXPECT_EQ(Run({"--sim", "--timeout", "2", "receive", "tone-bank", "-o", Path("t.rtb")}), kExitFailure);
  EXPECT_THAT(err.str(), testing::HasSubstr("no answer from the instrument for 2 s (block 3 of 128)"));
  EXPECT_EQ(LineCount(err.str()), 1);
  EXPECT_FALSE(fs::exists(Path("t.rtb")));

  hooks.sim.faults.dropReply = 1;
  EXPECT_EQ(Run({"--sim", "identify"}), kExitFailure);
  EXPECT_THAT(err.str(), testing::HasSubstr("no answer to the identity request within 10 s"));
}

TEST_F(CliTest, DemoRoundTripWritesItsFilesAndNamesTheFolder) {
  ASSERT_EQ(Run({"demo", "-o", Path("demo")}), kExitOk) << err.str();
  EXPECT_THAT(out.str(), testing::HasSubstr("demo files written to " + Path("demo")));
  EXPECT_EQ(ReadWholeFile(Path("demo/demo.rsa"))->size(), 112194u);
  EXPECT_EQ(ReadWholeFile(Path("demo/demo.rbf"))->size(), 2985u);
  EXPECT_TRUE(fs::exists(Path("demo/Roland RS-5~9.ins")));
  EXPECT_TRUE(fs::exists(Path("demo/RS-5-9 patchnames.txt")));

  // The saved bank reads back, and the exports take their names from it.
  ASSERT_EQ(Run({"list", Path("demo/demo.rsa")}), kExitOk) << err.str();
  EXPECT_THAT(out.str(), testing::HasSubstr("     Tone User Bank\n001  "));
  ASSERT_EQ(Run({"export", "cubase-script", "--from", Path("demo/demo.rsa"), "-o", Path("s.txt")}), kExitOk);
  const auto script = ReadWholeFile(Path("s.txt"));
  EXPECT_EQ(std::count(script->begin(), script->end(), '\n'), 705);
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
  EXPECT_EQ(Run({"export", "drum-map", "--kit", "U1", "-o", Path("c.drm")}), kExitFailure);
  EXPECT_THAT(err.str(), testing::HasSubstr("user drum kit U1 is not in the data"));
}

TEST_F(CliTest, BadInputNeverCrashes) {
  {
    std::ofstream bad(Path("bad.rsa"), std::ios::binary);
    bad << std::string(112194, '\x7F');  // the length of a file of all user banks, no messages
  }
  for (const char* command : {"info", "list", "show", "send"}) {
    EXPECT_EQ(Run({"--sim", command, Path("bad.rsa")}), kExitFailure) << command;
    EXPECT_EQ(LineCount(err.str()), 1) << command << ": " << err.str();
  }
  EXPECT_EQ(Run({"info", Path("missing.rsa")}), kExitFailure);
  EXPECT_THAT(err.str(), testing::HasSubstr("cannot read"));
}

TEST(CliUsage, ErrorsExitWithTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frob"},
      {"export", "drum-map"},
      {"export", "wave", "-o", "x"},
      {"receive", "everything", "-o", "x"},
      {"--timeout", "0", "identify"},
      {"--channel", "17", "export", "drum-map", "-o", "x"},
      {"--sim", "--in", "0", "identify"},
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

TEST(CliIdentity, ReadsRolandRepliesOnly) {
  const auto rs = ReadIdentityReply(ByteString{0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0x3C, 0x00, 0x00, 0x00,
                                               0x01, 0x00, 0x02, 0x00, 0xF7});
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->caption, "MIDI OK - Roland RS-5/9 Soft Ver.10.20 ***** Dev. ID: 16");
  EXPECT_EQ(rs->deviceId, 0x10);
  const auto other = ReadIdentityReply(ByteString{0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0x10, 0, 0, 0, 1, 0, 2, 0, 0xF7});
  ASSERT_TRUE(other);
  EXPECT_EQ(other->caption, "MIDI OK - Roland ");
  EXPECT_FALSE(other->deviceId);
  EXPECT_FALSE(ReadIdentityReply(ByteString{0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0xF7}));
}

}  // namespace
}  // namespace patchora::cli
