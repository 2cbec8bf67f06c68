/*
 * Checks that the request builders emit one SysEx request whose address and size bytes follow the
 * kind, index and part asked for. One drum block request is compared byte for byte, and a table
 * covers every other kind, with RequestUserData used for user cases and RequestBufferData for
 * buffer cases. An unknown kind, or an index or part outside the map, must return false and leave
 * the output empty.
 */
#include <gtest/gtest.h>

#include "MidiTestDoubles.h"
#include "midi/RequestChains.h"

namespace patchora::test {
namespace {

// Address and size bytes (6-13) of the one request sent.
ByteString AddressAndSize(const RecordingOutput& out) {
  EXPECT_EQ(out.sysex.size(), 1u);
  // The failed expectation above already reports the count, so an empty result is returned instead
  // of reading a message that is not there; it never equals a non-empty expected value.
  if (out.sysex.size() != 1) return {};
  return ByteString(out.sysex[0].begin() + 6, out.sysex[0].begin() + 14);
}

TEST(Requests, DrumBlockRequestIsByteExact) {
  RecordingOutput out;
  EXPECT_TRUE(RequestBufferData(out, kDefaultDeviceId, 41, 1));
  EXPECT_EQ(out.sysex.at(0), (ByteString{0xF0, 0x41, 0x10, 0x00, 0x3C, 0x11, 0x03, 0x01, 0x01, 0x00, 0x00, 0x00,
                                         0x01, 0x00, 0x7A, 0xF7}));
}

// `part` reaches only RequestUserData; buffer cases pass kind and index alone, so their part is
// always 0.
struct RequestCase {
  bool user;
  int kind, index, part;
  ByteString addressAndSize;  // empty: nothing is sent
};

TEST(Requests, AddressesAndSizesByKind) {
  const RequestCase cases[] = {
      {false, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0x1B}},
      {false, 1, 0, 0, {1, 0, 0, 0, 0, 0, 0, 0x4B}},
      {false, 2, 15, 0, {1, 0, 0x1F, 0, 0, 0, 0, 0x21}},
      {false, 3, 4, 0, {2, 4, 0, 0, 0, 0, 0, 0x30}},
      {false, 4, 1, 0, {3, 1, 0, 0, 0, 0, 0, 0x25}},
      {false, 44, 0, 0, {3, 0, 4, 0, 0, 0, 1, 0}},
      {true, 10, 127, 0, {4, 0x7F, 0, 0, 0, 0, 0, 0x4B}},
      {true, 11, 9, 0, {5, 9, 0, 0, 0, 0, 0, 0x30}},
      {true, 13, 5, 3, {4, 5, 0x13, 0, 0, 0, 0, 0x21}},
      {true, 14, 1, 0, {6, 1, 0, 0, 0, 0, 5, 0}},
      // Unknown kinds and indexes outside the map send nothing.
      {false, 5, 0, 0, {}},
      {false, 2, 16, 0, {}},
      {false, 4, 2, 0, {}},
      {true, 12, 0, 0, {}},
      {true, 11, 128, 0, {}},
      {true, 13, 0, 16, {}},
      {true, 14, 2, 0, {}},
  };
  for (const auto& c : cases) {
    RecordingOutput out;
    const bool sent = c.user ? RequestUserData(out, kDefaultDeviceId, c.kind, c.index, c.part)
                             : RequestBufferData(out, kDefaultDeviceId, c.kind, c.index);
    // The cases run in one loop rather than as parameters, so the trace names the case behind any
    // failure that follows.
    SCOPED_TRACE(testing::Message() << (c.user ? "user " : "buffer ") << c.kind << " " << c.index << " " << c.part);
    // The return value must agree with the table: true exactly when an address and size are
    // expected.
    EXPECT_EQ(sent, !c.addressAndSize.empty());
    if (c.addressAndSize.empty()) EXPECT_TRUE(out.sysex.empty());
    else EXPECT_EQ(AddressAndSize(out), c.addressAndSize);
  }
}

}  // namespace
}  // namespace patchora::test
