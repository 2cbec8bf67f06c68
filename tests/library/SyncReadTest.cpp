// Reading slots from the simulated instrument for sync: the quick scan's names come one short
// request each and never land in the image; a full read brings every block of the slots; a
// lost reply is asked for again and a stray one is not taken for the answer.
#include <gtest/gtest.h>

#include "core/BlockSizes.h"
#include "core/SysexCodec.h"
#include "library/SyncRead.h"
#include "midi/ChainRig.h"

namespace patchora {
namespace {

using test::ChainRig;

TEST(SlotReader, TheQuickScanAsksForEachNameAloneAndStoresNothing) {
  ChainRig rig;
  const Instrument& device = rig.device.Memory();
  rig.image.ToneBanks[0][7].Data = ByteString(kToneSize, 0);
  SlotReader reader(rig.receiver, rig.model, rig.out);
  const auto slots = AreaSlots(SyncArea::UserTones);
  reader.StartNames(slots);
  ASSERT_TRUE(reader.Done());
  ASSERT_EQ(reader.Names().size(), slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i)
    EXPECT_EQ(reader.Names()[i], device.ToneBanks[0][i].Name) << i;
  EXPECT_EQ(rig.out.sysex.size(), slots.size());
  for (const ByteString& request : rig.out.sysex) EXPECT_EQ(request.size(), kRq1Length);
  // The 12-byte answers are parts of blocks: the image keeps what it held.
  EXPECT_EQ(rig.receiver.Stats().Stored(), 0);
  EXPECT_EQ(rig.image.ToneBanks[0][7].Data, ByteString(kToneSize, 0));
  EXPECT_TRUE(rig.image.ToneBanks[0][8].Data.empty());
}

TEST(SlotReader, AFullReadBringsEveryBlockOfTheSlotsAUserKitForOneRequest) {
  ChainRig rig;
  SlotReader reader(rig.receiver, rig.model, rig.out);
  const std::vector<SyncSlot> slots{{SyncSlotKind::Performance, 3},
                                    {SyncSlotKind::Tone, 9},
                                    {SyncSlotKind::DrumKit, 1},
                                    {SyncSlotKind::BufferTone, 2},
                                    {SyncSlotKind::BufferDrumKit, 0}};
  int progress = 0;
  reader.SetProgressHandler([&] { ++progress; });
  reader.StartSlots(slots);
  ASSERT_TRUE(reader.Done());
  for (const SyncSlot& slot : slots) EXPECT_EQ(SlotBytes(rig.image, slot), SlotBytes(rig.device.Memory(), slot)) << SlotText(slot);
  const std::size_t requests = 1 + kPartCount + 1 + 1 + 1 + kDrumBlocksPerKit;
  EXPECT_EQ(rig.out.sysex.size(), requests);
  EXPECT_EQ(rig.out.sysex, SlotReadRequests(slots, rig.image.DeviceId));
  EXPECT_EQ(progress, static_cast<int>(requests));
}

TEST(SlotReader, ALostReplyIsAskedForAgainAndAStrayBlockIsNotTheAnswer) {
  SimOptions options;
  options.faults.dropReply = 2;
  ChainRig rig(options);
  SlotReader reader(rig.receiver, rig.model, rig.out);
  reader.StartSlots({{SyncSlotKind::Tone, 0}, {SyncSlotKind::Tone, 1}, {SyncSlotKind::Tone, 2}});
  ASSERT_TRUE(reader.Running());
  EXPECT_EQ(reader.Progress(), 1u) << "the second reply was dropped";
  // Another block arriving meanwhile (a file loaded, an echo) does not answer the request.
  rig.receiver.DispatchIncomingSysex(BuildDt1(kDefaultDeviceId, AddressOf({BlockKind::UserTone, 50, 0}), ByteString(kToneSize, 1)));
  EXPECT_EQ(reader.Progress(), 1u);
  ASSERT_TRUE(reader.RepeatRequest());
  EXPECT_TRUE(reader.Done());
  EXPECT_EQ(rig.image.ToneBanks[0][1].Data, rig.device.Memory().ToneBanks[0][1].Data);
  EXPECT_FALSE(reader.RepeatRequest()) << "nothing waits once done";
}

TEST(SlotReader, AnEarlierNameArrivingLateIsNotTakenForTheOneAwaited) {
  ChainRig rig;
  rig.out.forward = nullptr;  // replies are handed in by the test
  SlotReader reader(rig.receiver, rig.model, rig.out);
  reader.StartNames({{SyncSlotKind::Tone, 0}, {SyncSlotKind::Tone, 1}});
  const auto nameReply = [&](int tone, const char* name) {
    return BuildDt1(kDefaultDeviceId, AddressOf({BlockKind::UserTone, tone, 0}, kToneNameOffset),
                    ByteString(name, name + kNameLength));
  };
  rig.receiver.DispatchIncomingSysex(nameReply(1, "Second Name "));
  EXPECT_EQ(reader.Progress(), 0u);
  rig.receiver.DispatchIncomingSysex(nameReply(0, "First Name  "));
  rig.receiver.DispatchIncomingSysex(nameReply(0, "First Again "));  // a repeat's answer
  rig.receiver.DispatchIncomingSysex(nameReply(1, "Second Name "));
  ASSERT_TRUE(reader.Done());
  EXPECT_EQ(reader.Names(), (std::vector<std::string>{"First Name  ", "Second Name "}));
}

}  // namespace
}  // namespace patchora
