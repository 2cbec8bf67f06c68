/*
 * Tests how a monitor feed turns logged traffic entries into rows. Each answer row is linked to
 * the request it answers, with the time between them, and a filter picks rows by direction,
 * message kind and text. The shown rows can be saved as tab-separated text or as their sysex bytes
 * joined together, and the feed keeps only its newest rows up to its capacity. The fixture adds
 * six entries: a tone request, an active-sensing byte, the tone's answer, a note-on, a whole-kit
 * request, and one key block of that kit as its answer.
 */
#include "midi/decode/MonitorFeed.h"

#include <gtest/gtest.h>

#include "core/SysexCodec.h"
#include "params/ParameterMap.h"

namespace patchora {
namespace {

using std::chrono::microseconds;

// Takes the time in milliseconds and stores it as microseconds, so 12 becomes 12000 us; every
// entry names the same simulated port, which the saved text check expects.
TrafficEntry Entry(std::uint64_t sequence, int ms, TrafficDirection direction, ByteString bytes) {
  return {sequence, microseconds{ms * 1000}, direction, "Simulated RS-9 (built in)", std::move(bytes)};
}

class MonitorFeedTest : public testing::Test {
 protected:
  MonitorFeedTest() {
    const BlockRef kit{BlockKind::UserDrumBlock, 1, 0};
    const BlockRef kitKeys{BlockKind::UserDrumBlock, 1, 3};
    // Rows come out in the order added, so rows[0] to rows[5] in the tests are sequences 1 to 6;
    // the kit request uses the whole-kit size while its answer is block 3 of kit 1, at a different
    // address.
    feed.Add({Entry(1, 0, TrafficDirection::Out, BuildRq1(0x10, AddressOf(tone), RequestSizeOf(tone))),
              Entry(2, 5, TrafficDirection::In, ByteString{0xFE}),
              Entry(3, 12, TrafficDirection::In, BuildDt1(0x10, AddressOf(tone), InitialBlock(MapKind::Tone))),
              Entry(4, 13, TrafficDirection::Out, ByteString{0x90, 60, 100}),
              Entry(5, 20, TrafficDirection::Out, BuildRq1(0x10, AddressOf(kit), kWholeDrumKitRequestSize)),
              Entry(6, 50, TrafficDirection::In, BuildDt1(0x10, AddressOf(kitKeys), ByteString(128, 64)))});
  }
  // Applies the filter to each row in feed order and keeps that order.
  std::vector<const MonitorRow*> Shown(const MonitorFilter& filter) const {
    std::vector<const MonitorRow*> rows;
    for (const auto& row : feed.Rows())
      if (filter.Passes(row)) rows.push_back(&row);
    return rows;
  }
  // User tone index 9, which row text shows as U:010.
  const BlockRef tone{BlockKind::UserTone, 9, 0};
  MonitorFeed feed;
};

TEST_F(MonitorFeedTest, EachAnswerNamesItsRequestAndTheTimeBetween) {
  const auto& rows = feed.Rows();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[2].answers, rows[0].id);
  // Latency is the answer's time minus the request's: 12 ms - 0 ms = 12000 us.
  EXPECT_EQ(rows[2].latency, microseconds{12000});
  // A key block of a whole kit answers the one request for the kit.
  EXPECT_EQ(rows[5].answers, rows[4].id);
  // 50 ms - 20 ms = 30000 us.
  EXPECT_EQ(rows[5].latency, microseconds{30000});
  // A note-on answers no request, so it links to nothing.
  EXPECT_FALSE(rows[3].answers);
}

TEST_F(MonitorFeedTest, FiltersByDirectionKindAndTextAndHidesActiveSensingUnlessAsked) {
  const auto count = [&](auto set) {
    MonitorFilter filter;
    set(filter);
    return Shown(filter).size();
  };
  // The default filter shows 5 of the 6 rows, all but the 0xFE active-sensing byte.
  EXPECT_EQ(count([](MonitorFilter&) {}), 5u) << "active sensing shows only when asked for";
  EXPECT_EQ(count([](MonitorFilter& f) { f.realTime = true; }), 6u);
  // Only the three out rows remain: both requests and the note-on.
  EXPECT_EQ(count([](MonitorFilter& f) { f.in = false; }), 3u);
  // Only the two answers remain, because active sensing stays hidden.
  EXPECT_EQ(count([](MonitorFilter& f) { f.out = false; }), 2u);
  EXPECT_EQ(count([](MonitorFilter& f) { f.kind = MonitorKind::Rq1; }), 2u);
  EXPECT_EQ(count([](MonitorFilter& f) { f.kind = MonitorKind::Channel; }), 1u);
  // The row shows U:010 yet lowercase u:010 finds it, so the text match ignores case.
  EXPECT_EQ(count([](MonitorFilter& f) { f.text = "u:010"; }), 2u)
      << "the request and its answer, found by the block as shown";
  feed.AddMark(microseconds{60000}, "before the send");
  // The mark added at 60 ms is the only row left under a text that matches nothing.
  EXPECT_EQ(count([](MonitorFilter& f) { f.text = "nothing holds this"; }), 1u) << "a mark shows whatever the filter";
}

TEST_F(MonitorFeedTest, SavesTheShownRowsAsTextAndTheirSysexAsASysexFile) {
  MonitorFilter requests;
  requests.kind = MonitorKind::Rq1;
  const auto rows = Shown(requests);
  const std::string text = MonitorText(rows);
  // Each row is one tab-separated line: time in seconds with three decimals, direction, port,
  // description and hex bytes; find is used, so the rest of the text is not pinned.
  EXPECT_NE(text.find("0.000\tout\tSimulated RS-9 (built in)\tRQ1 request User tone U:010\tF0 41 10 00 3C 11 05 09"),
            std::string::npos)
      << text;
  ByteString both = BuildRq1(0x10, AddressOf(tone), RequestSizeOf(tone));
  const ByteString kitRequest = BuildRq1(0x10, AddressOf(BlockRef{BlockKind::UserDrumBlock, 1, 0}), kWholeDrumKitRequestSize);
  both.insert(both.end(), kitRequest.begin(), kitRequest.end());
  // The sysex output is the shown rows' bytes joined in order, with nothing between them.
  EXPECT_EQ(MonitorSysex(rows), both);
}

TEST(MonitorFeed, KeepsItsNewestRowsWithinItsCapacity) {
  // A capacity of 2, so adding three entries drops the oldest.
  MonitorFeed feed(nullptr, 2);
  feed.Add({Entry(1, 0, TrafficDirection::In, ByteString{0xC0, 1}), Entry(2, 1, TrafficDirection::In, ByteString{0xC0, 2}),
            Entry(3, 2, TrafficDirection::In, ByteString{0xC0, 3})});
  ASSERT_EQ(feed.Rows().size(), 2u);
  // The first entry was dropped, so the oldest kept row is sequence 2.
  EXPECT_EQ(feed.Rows().front().sequence, 2u);
  EXPECT_EQ(feed.Row(feed.Rows().front().id), &feed.Rows().front());
  EXPECT_EQ(feed.Row(1), nullptr);
  // The last sequence is the newest one added, 3, even though only two rows are kept.
  EXPECT_EQ(feed.LastSequence(), 3u);
}

}  // namespace
}  // namespace patchora
