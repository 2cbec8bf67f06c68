#pragma once
// Shared fixture for the simulated instrument tests: an instrument whose blocks all hold
// distinct byte patterns, and a sink that records every reply.
#include <gtest/gtest.h>

#include <vector>

#include "core/SysexCodec.h"
#include "sim/SimulatedInstrument.h"

namespace patchora::test {

// A block-sized byte pattern that differs from block to block and from byte to byte.
inline ByteString PatternFor(const BlockRef& block) {
  ByteString bytes(BlockSize(block));
  const int seed = static_cast<int>(block.kind) * 37 + block.index * 11 + block.sub * 5;
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>((seed + 3 * i) & 0x7F);
  return bytes;
}

inline std::vector<BlockRef> EveryBlock() {
  std::vector<BlockRef> out{{BlockKind::System, 0, 0}, {BlockKind::PerformanceCommon, 0, 0}};
  for (int p = 0; p < kPartCount; ++p) {
    out.push_back({BlockKind::Part, p, 0});
    out.push_back({BlockKind::PartTone, p, 0});
  }
  for (int k = 0; k < kTemporaryDrumKits; ++k)
    for (int b = 0; b < kDrumBlocksPerKit; ++b) out.push_back({BlockKind::TempDrumBlock, k, b});
  for (int n = 0; n < kBankSize; ++n) {
    out.push_back({BlockKind::UserPerformanceCommon, n, 0});
    for (int p = 0; p < kPartCount; ++p) out.push_back({BlockKind::UserPart, n, p});
    out.push_back({BlockKind::UserTone, n, 0});
  }
  for (int k = 0; k < kUserDrumKits; ++k)
    for (int b = 0; b < kDrumBlocksPerKit; ++b) out.push_back({BlockKind::UserDrumBlock, k, b});
  return out;
}

class SimFixture : public ::testing::Test {
 protected:
  explicit SimFixture(SimOptions options = {}) : sim(std::move(options)) { ConnectSink(); }

  void ConnectSink() {
    sim.SetReplySink([this](const ByteString& reply) { replies.push_back(reply); });
  }
  // Gives every block of the map its own pattern, so a reply from the wrong block shows.
  void SeedPatterns() {
    for (const auto& block : EveryBlock()) ASSERT_TRUE(StoreBlock(sim.EditMemory(), block, PatternFor(block)));
  }
  void Send(const ByteString& bytes, Micros now = Micros{0}) { sim.Receive(bytes, now); }
  void Request(const BlockRef& block) {
    Send(BuildRq1(sim.Options().deviceId, AddressOf(block), RequestSizeOf(block)));
  }
  const ByteString& Stored(const BlockRef& block) const { return *BlockData(sim.Memory(), block); }

  SimulatedInstrument sim;
  std::vector<ByteString> replies;
};

}  // namespace patchora::test
