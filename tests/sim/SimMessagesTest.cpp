// Identity, General MIDI and master volume, device IDs, input in pieces, reply timing and
// replies that trigger further requests.
#include <optional>
#include <string>

#include "SimTestSupport.h"
#include "core/InitialRecords.h"

namespace patchora::test {
namespace {

// Byte 2 is the device field. The tests copy this request and overwrite that byte to address one
// instrument, so both the request as written and the copy sent to the instrument's own ID must be
// answered.
const ByteString kIdentityRequest{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};

// Each case checks that the device ID lands in reply byte 2 and that the version text fills the
// four bytes before F7. The default gives 01 00 02 00. "12.34" gives one byte per digit, 01 02 03
// 04. The hex form passes through unchanged as 02 0A 00 7F.
TEST(SimIdentity, ReplyCarriesDeviceIdAndSoftwareVersion) {
  struct Case {
    std::string name;
    SimOptions options;
    ByteString expected;
  };
  SimOptions other;
  other.deviceId = 0x11;
  other.softwareVersion = "12.34";
  SimOptions hex;
  hex.softwareVersion = "02 0A 00 7F";
  const std::vector<Case> cases{
      {"default", {}, {0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0x3C, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0xF7}},
      {"device 11h, 12.34", other,
       {0xF0, 0x7E, 0x11, 0x06, 0x02, 0x41, 0x3C, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0xF7}},
      {"hex version", hex, {0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0x3C, 0x00, 0x00, 0x00, 0x02, 0x0A, 0x00, 0x7F, 0xF7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedInstrument sim(c.options);
    std::vector<ByteString> replies;
    // Replies are collected in order. With no latency set they arrive during Receive itself, so
    // the size check after the two sends needs no Advance.
    sim.SetReplySink([&](const ByteString& r) { replies.push_back(r); });
    sim.Receive(kIdentityRequest, Micros{0});
    // Sent again with byte 2 set to the instrument's own ID (10h by default, as the expected
    // replies show), the reply must be byte for byte the same.
    ByteString ownId = kIdentityRequest;
    ownId[2] = c.options.deviceId;
    sim.Receive(ownId, Micros{0});
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0], c.expected);
    EXPECT_EQ(replies[1], c.expected);
  }
}

// The dotted form needs exactly two digits on each side and yields one byte per digit, so "09.81"
// becomes 0, 9, 8, 1 and "10.20" matches the empty text's 1, 0, 2, 0. The spaced form needs
// exactly four hex tokens of one or two digits, each at most 7F, with any run of spaces around
// them; a 0x prefix, a comma, or three or five tokens are refused.
TEST(SimIdentity, SoftwareVersionTexts) {
  using Bytes = std::array<std::uint8_t, 4>;
  EXPECT_EQ(SoftwareVersionBytes(""), (Bytes{1, 0, 2, 0}));
  EXPECT_EQ(SoftwareVersionBytes("10.20"), (Bytes{1, 0, 2, 0}));
  EXPECT_EQ(SoftwareVersionBytes("09.81"), (Bytes{0, 9, 8, 1}));
  EXPECT_EQ(SoftwareVersionBytes(" 1 0  7f 00 "), (Bytes{1, 0, 0x7F, 0}));
  for (const char* bad : {"1.20", "1a.20", "10,20", "01 00 02", "01 00 02 00 00", "80 00 00 00", "0x1 0 0 0"})
    EXPECT_FALSE(SoftwareVersionBytes(bad)) << bad;

  // Bad options are rejected when the instrument is built: a version text that neither form
  // accepts, or a device ID of 80h, which no longer fits in seven bits.
  SimOptions options;
  options.softwareVersion = "ten";
  EXPECT_THROW(SimulatedInstrument{options}, std::invalid_argument);
  // Resetting to defaults first means only the device ID is wrong in the second check.
  options = {};
  options.deviceId = 0x80;
  EXPECT_THROW(SimulatedInstrument{options}, std::invalid_argument);
}

class SimMessagesTest : public SimFixture {};

TEST_F(SimMessagesTest, GeneralMidiAndMasterVolumeAreKept) {
  // Power-on state is General MIDI off and master volume at 127.
  EXPECT_EQ(sim.GeneralMidiMode(), GmMode::Off);
  EXPECT_EQ(sim.MasterVolume(), 127);
  Send(GeneralMidi1On());
  EXPECT_EQ(sim.GeneralMidiMode(), GmMode::Gm1);
  Send(GeneralMidi2On());
  EXPECT_EQ(sim.GeneralMidiMode(), GmMode::Gm2);
  Send(GeneralMidiOff());
  EXPECT_EQ(sim.GeneralMidiMode(), GmMode::Off);
  Send(MasterVolume(100));
  EXPECT_EQ(sim.MasterVolume(), 100);

  // Addressed to another device: no effect.
  ByteString otherGm = GeneralMidi1On();
  // Changing only byte 2 readdresses the message to device 11h and leaves it otherwise well
  // formed.
  otherGm[2] = 0x11;
  ByteString otherVolume = MasterVolume(5);
  otherVolume[2] = 0x11;
  Send(otherGm);
  Send(otherVolume);
  EXPECT_EQ(sim.GeneralMidiMode(), GmMode::Off);
  EXPECT_EQ(sim.MasterVolume(), 100);
  // Only the three messages addressed to this instrument count as General MIDI, and only the one
  // as master volume. The two sent to 11h are counted as ignored, and none of these messages draws
  // a reply.
  EXPECT_EQ(sim.Counters().generalMidi, 3u);
  EXPECT_EQ(sim.Counters().masterVolume, 1u);
  EXPECT_EQ(sim.Counters().ignored, 2u);
  EXPECT_TRUE(replies.empty());
}

TEST_F(SimMessagesTest, OnlyItsOwnDeviceIdIsAnswered) {
  SimOptions options;
  options.deviceId = 0x11;
  // A second instrument at 11h gets the same three requests, so each request is tried against both
  // a matching and a mismatching ID.
  SimulatedInstrument other(options);
  std::vector<ByteString> otherReplies;
  other.SetReplySink([&](const ByteString& r) { otherReplies.push_back(r); });
  const BlockRef system{BlockKind::System, 0, 0};
  for (std::uint8_t device : {std::uint8_t{0x10}, std::uint8_t{0x11}, kBroadcastDeviceId}) {
    const auto request = BuildRq1(device, AddressOf(system), RequestSizeOf(system));
    Send(request);
    other.Receive(request, Micros{0});
  }
  // Three requests give each instrument exactly one reply, the one carrying its own ID. The
  // request sent to kBroadcastDeviceId draws no data reply from either instrument.
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0][2], 0x10);
  ASSERT_EQ(otherReplies.size(), 1u);
  // The reply repeats the instrument's own ID, 11h, and carries the initial system block because
  // nothing was stored.
  EXPECT_EQ(otherReplies[0], BuildDt1(0x11, AddressOf(system), InitialSystemBlock()));
}

TEST_F(SimMessagesTest, MessagesAssembledFromAnyChunking) {
  const BlockRef tone{BlockKind::PartTone, 9, 0};
  const ByteString request = BuildRq1(kDefaultDeviceId, AddressOf(tone), RequestSizeOf(tone));
  // One byte at a time, with a clock byte and active sensing in the middle.
  for (std::size_t i = 0; i < request.size(); ++i) {
    // Real-time bytes F8 and FE arriving in the middle of a message are skipped without breaking
    // it, so the request assembled byte by byte is still answered once.
    if (i == 7) Send({0xF8});
    if (i == 12) Send({0xFE});
    Send({request[i]});
  }
  ASSERT_EQ(replies.size(), 1u);

  // A request cut short by a note-on, then a whole one; bytes between messages pass over.
  ByteString stream(request.begin(), request.begin() + 9);
  stream.insert(stream.end(), {0x90, 0x3C, 0x40});
  stream.insert(stream.end(), request.begin(), request.end());
  stream.insert(stream.end(), {0xB0, 0x07, 0x64});
  // A request cut short by a new F0 that starts the next one.
  stream.insert(stream.end(), request.begin(), request.begin() + 5);
  stream.insert(stream.end(), request.begin(), request.end());
  replies.clear();
  // The cut at byte 20 falls inside the first whole request, which starts after 9 + 3 = 12 bytes.
  // Assembly must therefore keep its state across Receive calls.
  Send(ByteString(stream.begin(), stream.begin() + 20));
  Send(ByteString(stream.begin() + 20, stream.end()));
  EXPECT_EQ(replies.size(), 2u);
  EXPECT_EQ(sim.Counters().sysexDropped, 2u);

  // An over-long message never reaches the handlers, and the input recovers after it.
  ByteString flood(kMaxSysexBytes + 10, 0x01);
  // With F0 and F7 at its ends the message is well framed, just too long. It counts as the third
  // drop, and the request after it still gets the third reply.
  flood.front() = 0xF0;
  flood.back() = 0xF7;
  Send(flood);
  Send(request);
  EXPECT_EQ(replies.size(), 3u);
  EXPECT_EQ(sim.Counters().sysexDropped, 3u);
}

TEST(SimTiming, RepliesWaitForTheirLatency) {
  SimOptions options;
  // Each reply is due at its receive time plus the latency. The identity request at 1000 is due at
  // 6000, and the data request at 2000 is due at 7000.
  options.replyLatency = Micros{5000};
  SimulatedInstrument sim(options);
  std::vector<ByteString> replies;
  sim.SetReplySink([&](const ByteString& r) { replies.push_back(r); });
  sim.Receive(kIdentityRequest, Micros{1000});
  sim.Receive(BuildRq1(kDefaultDeviceId, {0, 0, 0, 0}, {0, 0, 0, 0x1B}), Micros{2000});
  EXPECT_TRUE(replies.empty());
  EXPECT_EQ(sim.NextReplyDue(), Micros{6000});
  // Advance releases only replies whose due time has been reached, so 5999 releases nothing and
  // 6000 releases exactly the identity reply.
  sim.Advance(Micros{5999});
  EXPECT_TRUE(replies.empty());
  sim.Advance(Micros{6000});
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0][1], 0x7E);
  sim.Advance(Micros{7000});
  ASSERT_EQ(replies.size(), 2u);
  // The reply is 39 bytes: the 27 data bytes asked for by size 1Bh, plus 10 header bytes through
  // the address, plus the checksum and F7.
  EXPECT_EQ(replies[1].size(), 39u);
  EXPECT_EQ(sim.NextReplyDue(), std::nullopt);
  EXPECT_EQ(sim.PendingReplies(), 0u);
}

TEST(SimTiming, SinkThatRequestsTheNextBlockRunsAWholeChainWithoutNesting) {
  SimulatedInstrument sim;
  int depth = 0;
  int maxDepth = 0;
  std::vector<int> tonesReceived;
  // The sink requests the next user tone from inside its own callback. A maxDepth of 1 shows that
  // the new reply is delivered after the sink returns, not inside that nested Receive, so a
  // bank-long chain never nests callbacks.
  sim.SetReplySink([&](const ByteString& reply) {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    const Dt1Message dt1 = ParseDt1(reply);
    ASSERT_TRUE(dt1.ok());
    const int tone = dt1.location.block.index;
    tonesReceived.push_back(tone);
    if (tone + 1 < kBankSize) {
      const BlockRef next{BlockKind::UserTone, tone + 1, 0};
      sim.Receive(BuildRq1(kDefaultDeviceId, AddressOf(next), RequestSizeOf(next)), Micros{0});
    }
    --depth;
  });
  const BlockRef first{BlockKind::UserTone, 0, 0};
  sim.Receive(BuildRq1(kDefaultDeviceId, AddressOf(first), RequestSizeOf(first)), Micros{0});
  ASSERT_EQ(tonesReceived.size(), static_cast<std::size_t>(kBankSize));
  for (int n = 0; n < kBankSize; ++n) EXPECT_EQ(tonesReceived[static_cast<std::size_t>(n)], n);
  EXPECT_EQ(maxDepth, 1);
}

}  // namespace
}  // namespace patchora::test
