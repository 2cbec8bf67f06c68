// The built-in instrument's memory kept between runs: read back as it was written, kept
// within seconds of a change, and a damaged file told and kept aside.
#include "sim/SimMemoryFile.h"

#include <gtest/gtest.h>

#include "core/ManualScheduler.h"
#include "core/SysexCodec.h"
#include "files/FilesTestSupport.h"
#include "sim/SimMemory.h"

namespace patchora {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// A tone's cutoff changed as the program sends it: one DT1 to the temporary tone of part 1.
void SetCutoff(SimulatedInstrument& sim, std::uint8_t value) {
  const ByteString message = BuildDt1(kDefaultDeviceId, AddressOf(BlockRef{BlockKind::PartTone, 0}, 43), ByteString{value});
  sim.Receive(message, Micros{0});
}

TEST(SimMemoryFile, WhatWasKeptComesBackAtTheNextStartAndAResetGivesPowerOn) {
  ScratchFolder folder;
  const auto file = folder / std::string(kSimMemoryFileName);
  ManualScheduler clock;
  SimulatedInstrument first;
  SimMemoryKeeper keeper(first, clock, file);
  SetCutoff(first, 17);
  keeper.Changed();
  clock.AdvanceBy(kSimMemoryDelay - Micros{1});
  EXPECT_FALSE(std::filesystem::exists(file));
  keeper.Changed();  // a change meanwhile joins the pending write
  clock.AdvanceBy(Micros{1});
  EXPECT_EQ(ReadBytes(file), BuildMemoryDump(first.Memory(), kDefaultDeviceId));

  SimulatedInstrument next;  // the next run's instrument, at power-on
  const ByteString powerOn = BuildMemoryDump(next.Memory(), kDefaultDeviceId);
  EXPECT_FALSE(LoadSimMemory(next, file).has_value());
  EXPECT_EQ(next.Memory().Buffer.PartTones[0][43], 17);
  EXPECT_EQ(BuildMemoryDump(next.Memory(), kDefaultDeviceId), BuildMemoryDump(first.Memory(), kDefaultDeviceId));

  ResetSimMemory(next);
  EXPECT_EQ(BuildMemoryDump(next.Memory(), kDefaultDeviceId), powerOn);
  EXPECT_FALSE(LoadSimMemory(next, folder / "missing.syx").has_value()) << "a first start has no file";
}

TEST(SimMemoryFile, ADamagedFileIsToldKeptAsideAndPowerOnStays) {
  SimulatedInstrument source;
  SetCutoff(source, 17);
  const ByteString whole = BuildMemoryDump(source.Memory(), kDefaultDeviceId);
  ByteString unsound = whole;
  unsound[12] ^= 0x01;  // a data byte of the first message: its checksum no longer fits
  ByteString garbage(whole.size());
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>((i * 131 + 7) % 256);
  struct Case {
    const char* why;
    ByteString bytes;
  };
  const Case cases[] = {{"bytes where", ByteString(whole.begin(), whole.end() - 1)},
                        {"1 of ", unsound},
                        {"blocks unsound", garbage},
                        {"longer than", [&] { ByteString b = whole; b.push_back(0xF7); return b; }()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ScratchFolder folder;
    const auto file = folder / std::string(kSimMemoryFileName);
    WriteBytes(file, c.bytes);
    SimulatedInstrument sim;
    const ByteString powerOn = BuildMemoryDump(sim.Memory(), kDefaultDeviceId);
    const auto told = LoadSimMemory(sim, file);
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(told->rfind(std::string(kSimMemoryFileName) + " is damaged (", 0), 0u) << *told;
    EXPECT_NE(told->find(c.why), std::string::npos) << *told;
    EXPECT_EQ(BuildMemoryDump(sim.Memory(), kDefaultDeviceId), powerOn);
    auto copy = file;
    copy += ".damaged";
    EXPECT_EQ(ReadBytes(copy), c.bytes);
  }
}

}  // namespace
}  // namespace patchora
