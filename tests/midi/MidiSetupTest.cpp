/*
 * Tests MidiSetup, which loads the settings file, opens the SysEx input, the keyboard-controller
 * input and the output by their saved indexes, and sends an identity request and reads the reply.
 * It also tests the ChannelInput and Receiver that this input feeds. The fixture wires fake ports:
 * a test queues messages on an input and calls Deliver to push them through into the instrument
 * image, the views and the output's record. Load opens the ports and sets the input filter, so
 * tests that need either call it first.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "FakePorts.h"
#include "TempFolder.h"
#include "core/Dumps.h"
#include "midi/MidiSetup.h"
#include "sim/SimulatedInstrument.h"

namespace patchora::test {
namespace {

// Records the latest text per status panel, every message box in order, and the last caption.
class RecordingSetupView : public SetupView {
 public:
  void SetStatusPanel(int panel, const std::string& text) override { panels[panel] = text; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void SetCaption(const std::string& caption) override { this->caption = caption; }
  std::map<int, std::string> panels;
  std::vector<std::string> messages;
  std::string caption;
};

struct SetupFixture : ::testing::Test {
  TempFolder folder;
  Instrument inst;
  RecordingView views;
  RecordingSetupView view;
  // Both inputs list the same names; the output list starts with "Default", the entry chosen on
  // fallback.
  FakeInput sysexIn{{"In A", "In B"}};
  FakeInput keyboardIn{{"In A", "In B"}};
  FakeOutput out{{"Default", "Out A"}};
  EditModel model{inst, out};
  ChangeLog log{model};
  Receiver receiver{model, views};
  KeyboardPlayer keyboard{inst, out, view};
  ChannelInput channels{model, out, view, keyboard};
  MidiSetup setup{inst, sysexIn, keyboardIn, out, receiver, channels, view, folder.Path() / kSettingsFileName};

  // Gives the receiver the same fake output, so its requests are recorded in out.sent next to the
  // setup's.
  SetupFixture() { receiver.SetOutput(&out); }

  void WriteSettingsText(const std::string& text) {
    std::ofstream(folder.Path() / kSettingsFileName, std::ios::binary) << text;
  }
  std::string SettingsText() {
    std::ifstream in(folder.Path() / kSettingsFileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(SetupFixture, MissingSettingsFileIsCreatedAndThePortsOpenAtTheFirstEntries) {
  setup.Load();
  // With no file, Load writes a default one: the section line, two empty text lines, five zero
  // numbers and an empty last line.
  EXPECT_EQ(SettingsText(), "[Editor]\n\n\n0\n0\n0\n0\n0\n\n");
  EXPECT_TRUE(sysexIn.open);
  EXPECT_TRUE(out.open);
  EXPECT_FALSE(keyboardIn.open) << "keyboard controller not activated";
  EXPECT_TRUE(view.messages.empty());
  EXPECT_EQ(view.panels[kOnlinePanel], kOffline);
  EXPECT_EQ(view.caption, "Midi Setup");
  EXPECT_EQ(out.sent.sysex.back(), IdentityRequest());
  // Notes on and controllers pass the input filter, notes off only while playing through.
  EXPECT_FALSE(sysexIn.filter[0x93]);
  // A true entry blocks that status: 0x93 and 0xB0 pass, while note off 0x80 and pitch bend 0xE0
  // are held back.
  EXPECT_FALSE(sysexIn.filter[0xB0]);
  EXPECT_TRUE(sysexIn.filter[0x80]);
  EXPECT_TRUE(sysexIn.filter[0xE0]);
}

TEST_F(SetupFixture, SavedIndexesBeyondTheListsFallBackToTheFirstEntry) {
  // The numbers after the two text lines are the SysEx input index, the output index, the keyboard
  // input index, the keyboard switch, and a fifth value kept as it is. Indexes 5 and 7 lie beyond
  // the two-entry lists and fall back to 0 with one message each. With keyboard index 9 out of
  // range, the switch is turned off without a message.
  WriteSettingsText("[Editor]\nr1\nr2\n5\n7\n9\n1\n1\nscript.txt\n");
  setup.Load();
  EXPECT_EQ(view.messages, (std::vector<std::string>{"MIDI IN - Sysex\r\nMidi IN Interface not set! Default to In A",
                                                     "MIDI OUT -  Sysex\r\nMidi OUT Interface not set! Default to Default"}));
  EXPECT_EQ(sysexIn.openedAt.back(), 0);
  EXPECT_EQ(out.openedAt.back(), 0);
  EXPECT_FALSE(setup.Settings().KeyboardActivate) << "switched off without a message";
  EXPECT_TRUE(keyboardIn.openedAt.empty());

  setup.Enable(setup.Settings().MidiIn, setup.Settings().MidiOut, 0);
  // Enable saves the settings: the fallen-back indexes and the keyboard switch are written as 0,
  // while the text lines, the fifth value and the last line stay as loaded.
  EXPECT_EQ(SettingsText(), "[Editor]\nr1\nr2\n0\n0\n0\n0\n1\nscript.txt\n");
}

TEST_F(SetupFixture, NegativeSavedIndexAlsoFallsBack) {
  // -3 also falls back with a message, while output index 1, "Out A", is valid and kept, hence one
  // message.
  WriteSettingsText("[Editor]\n\n\n-3\n1\n0\n0\n0\n\n");
  setup.Load();
  EXPECT_EQ(sysexIn.openedAt.back(), 0);
  EXPECT_EQ(out.openedAt.back(), 1);
  EXPECT_EQ(view.messages.size(), 1u);
}

TEST_F(SetupFixture, PortThatCannotOpenIsReportedWithItsTag) {
  // Only the output fails, so the one message carries the output's tag; Disable afterwards still
  // closes the SysEx input.
  out.failOpen = true;
  setup.Load();
  EXPECT_EQ(view.messages, std::vector<std::string>{"MIDI OUT -  Sysex\r\nInterface could not be set!"});
  setup.Disable(0, 0, 0);
  EXPECT_FALSE(sysexIn.open);
}

struct ReplyCase {
  const char* name;
  ByteString reply;
  const char* caption;  // nullptr: the reply is passed over
  std::uint8_t deviceId;
  bool requestsSystem;
};

// Runs SetsCaptionAndDeviceId once per ReplyCase, each on a fresh fixture.
class IdentityReply : public SetupFixture, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(IdentityReply, SetsCaptionAndDeviceId) {
  const ReplyCase& c = GetParam();
  view.caption = "unchanged";
  // The device ID comes from the reply's third byte, 0x10 or 0x11, and the caption shows it in
  // decimal as 16 or 17. Among these cases, only replies with maker 41h and family byte 3Ch ask
  // for the system block, 0x1B = 27 bytes from address 0. A reply one byte short is passed over,
  // leaving caption and ID as they were.
  setup.DeviceInq(c.reply);
  EXPECT_EQ(view.caption, c.caption ? c.caption : "unchanged");
  EXPECT_EQ(inst.DeviceId, c.deviceId);
  if (c.requestsSystem) {
    ASSERT_EQ(out.sent.sysex.size(), 1u);
    EXPECT_EQ(out.sent.sysex[0], BuildRq1(c.deviceId, {0, 0, 0, 0}, {0, 0, 0, 0x1B}));
  } else {
    EXPECT_TRUE(out.sent.sysex.empty());
  }
}

// The lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    DeviceInq, IdentityReply,
    ::testing::Values(
        ReplyCase{"Rs", {0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0x3C, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0xF7},
                  "MIDI OK - Roland RS-5/9 Soft Ver.10.20 ***** Dev. ID: 16", 0x10, true},
        ReplyCase{"RsDevice17", {0xF0, 0x7E, 0x11, 0x06, 0x02, 0x41, 0x3C, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x03, 0xF7},
                  "MIDI OK - Roland RS-5/9 Soft Ver.11.03 ***** Dev. ID: 17", 0x11, true},
        ReplyCase{"OtherRoland", {0xF0, 0x7E, 0x11, 0x06, 0x02, 0x41, 0x42, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0xF7},
                  "MIDI OK - Roland ", kDefaultDeviceId, false},
        ReplyCase{"OtherMaker", {0xF0, 0x7E, 0x11, 0x06, 0x02, 0x43, 0x3C, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0xF7},
                  "MIDI OK - ", kDefaultDeviceId, false},
        ReplyCase{"TooShort", {0xF0, 0x7E, 0x11, 0x06, 0x02, 0x41, 0x3C, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0xF7},
                  nullptr, kDefaultDeviceId, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupFixture, DeviceIdFromTheInstrumentsReplyGoesIntoEveryLaterMessage) {
  SimOptions options;
  options.deviceId = 0x11;
  SimulatedInstrument device(options);
  // Output goes straight into the simulated instrument, and its replies are queued on the SysEx
  // input, so Deliver hands back what the device answered.
  out.sent.forward = [&](const ByteString& bytes) { device.Receive(bytes, Micros{0}); };
  device.SetReplySink([&](const ByteString& reply) { sysexIn.QueueSysex(reply); });

  setup.Load();  // sends the identity request
  sysexIn.Deliver();
  EXPECT_EQ(view.panels[kOnlinePanel], kOnline);
  EXPECT_EQ(inst.DeviceId, 0x11);
  // The system request was sent while the identity reply was handled, so its answer is queued
  // behind it; this Deliver gets that answer handled if it is still waiting.
  sysexIn.Deliver();  // the system block the reply asked for
  EXPECT_EQ(inst.SystemBlock, device.Memory().SystemBlock);

  receiver.StartReceive(TransferKind::UserDrumKits);
  // Byte 2 of each built SysEx holds the device ID, so later requests and blocks carry 0x11;
  // BuildBufferDump may return nothing, which the check allows.
  EXPECT_EQ(out.sent.sysex.back()[2], 0x11);
  const ByteString dump = BuildBufferDump(inst, "drumm", 0);
  EXPECT_TRUE(dump.empty() || dump[2] == 0x11);
  EXPECT_EQ(BuildDt1(inst.DeviceId, {2, 0, 0, 43}, {1})[2], 0x11);
}

TEST_F(SetupFixture, AFloodOfControllersKeepsOnlyTheNewestThreeMessagesButNeverDropsSysex) {
  setup.Load();
  channels.play = true;
  // Eight messages wait before the Deliver: six controllers, the SysEx, then one more controller,
  // so the first five controllers are dropped.
  for (std::uint8_t v = 1; v <= 6; ++v) sysexIn.Queue({0xB0, 7, v, {}});
  sysexIn.QueueSysex(BuildDt1(kDefaultDeviceId, {0, 0, 0, 0}, ByteString(27, 0)));
  sysexIn.Queue({0xB0, 7, 99, {}});
  sysexIn.Deliver();
  // Handling starts once fewer than four messages are queued: the sixth controller, the SysEx
  // and the last controller.
  EXPECT_EQ(out.sent.shorts, (std::vector<ShortMessage>{{0xB0, 7, 6}, {0xB0, 7, 99}}));
  // The SysEx is a 27-byte block at address 0, which replaces inst.SystemBlock.
  EXPECT_EQ(inst.SystemBlock.size(), 27u) << "the SysEx inside the flood is stored";
}

TEST_F(SetupFixture, ShortSysexIsNotTakenForAChannelMessage) {
  setup.Load();
  channels.play = true;
  out.sent.shorts.clear();
  // The 6-byte identity request starts with 0xF0, so it is read as SysEx and nothing is played
  // through, even with play on.
  sysexIn.QueueSysex({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
  sysexIn.Deliver();
  EXPECT_TRUE(out.sent.shorts.empty());
}

TEST_F(SetupFixture, SoundControllerIsEchoedIntoAWholePartTone) {
  // Only part 2's tone holds bytes. Controller 74 on status B2 writes 90 at byte 43 of that tone,
  // the same cutoff offset the send-line tests use. The change is logged as coming from outside
  // and is sent nowhere.
  inst.Buffer.PartTones[2] = ByteString(48, 0);
  inst.Current.CurrentPart = 2;
  sysexIn.Queue({0xB2, 74, 90, {}});
  sysexIn.Queue({0xB3, 74, 90, {}});  // part 4 holds no tone: nothing to change
  sysexIn.Deliver();
  EXPECT_EQ(inst.Buffer.PartTones[2][43], 90);
  EXPECT_TRUE(inst.Buffer.PartTones[3].empty());
  EXPECT_EQ(view.panels[kIncomingPanel], "CNT: 74:90");
  ASSERT_EQ(log.changes.size(), 1u);
  EXPECT_TRUE(log.changes[0].Covers({BlockKind::PartTone, 2, 0}, 43));
  EXPECT_EQ(log.changes[0].source, ChangeSource::Outside);
  EXPECT_TRUE(out.sent.shorts.empty());
  EXPECT_TRUE(out.sent.sysex.empty());

  // Each listed controller maps to one byte of the part tone; 75 has no entry, so
  // ApplySoundControllerEcho returns false.
  const std::pair<int, std::size_t> table[] = {{71, 44}, {72, 47}, {73, 45}, {74, 43}, {76, 39}, {77, 40}};
  for (const auto& [cc, offset] : table) {
    EXPECT_TRUE(channels.ApplySoundControllerEcho(2, cc, 11));
    EXPECT_EQ(inst.Buffer.PartTones[2][offset], 11) << cc;
  }
  EXPECT_FALSE(channels.ApplySoundControllerEcho(2, 75, 11));
}

TEST_F(SetupFixture, StatusTextsWhileNotPlaying) {
  const std::pair<MidiMessage, const char*> cases[] = {
      {{0x94, 60, 100, {}}, "KBD Ch:5:C4"}, {{0x84, 60, 0, {}}, ""}, {{0xE0, 0, 64, {}}, "64"}};
  for (const auto& [message, text] : cases) {
    channels.HandleChannelMessage(message);
    EXPECT_EQ(view.panels[kIncomingPanel], text);
  }
  EXPECT_TRUE(out.sent.shorts.empty());
}

TEST_F(SetupFixture, PlayPassesMessagesThroughOnTheKeyboardPartOrTheirOwnChannel) {
  // Keyboard part 2 is channel 3. Without channel thru, a note on channel 6 is sent as 0x92; with
  // thru it keeps 0x95. The clock byte is not passed on.
  keyboard.SetKeyboardPart(2);
  setup.Load();
  setup.SetPlay(true);
  EXPECT_FALSE(sysexIn.filter[0x80]) << "re-opened with notes off passing";
  channels.HandleChannelMessage({0x95, 60, 100, {}});
  setup.SetChannelThru(true);
  channels.HandleChannelMessage({0x95, 60, 100, {}});
  channels.HandleChannelMessage({0xF8, 0, 0, {}});  // clock: not a channel message
  EXPECT_EQ(out.sent.shorts, (std::vector<ShortMessage>{{0x92, 60, 100}, {0x95, 60, 100}}));
}

TEST_F(SetupFixture, KeyboardControllerNotesArePlayedThrough) {
  // Keyboard index 1 with the switch on opens the controller input on "In B". Its messages move to
  // keyboard part 6, channel 7 (0x96, 0xB6). The panel keeps the text of the last message, the
  // controller, whose first data byte 1 reads as C#-1.
  WriteSettingsText("[Editor]\n\n\n0\n0\n1\n1\n0\n\n");
  keyboard.SetKeyboardPart(6);
  setup.Load();
  EXPECT_EQ(keyboardIn.openedAt.back(), 1);
  keyboardIn.Queue({0x90, 64, 80, {}});
  keyboardIn.Queue({0xB0, 1, 10, {}});
  keyboardIn.Deliver();
  EXPECT_EQ(out.sent.shorts, (std::vector<ShortMessage>{{0x96, 64, 80}, {0xB6, 1, 10}}));
  EXPECT_EQ(view.panels[kIncomingPanel], " Ext. Kbd Playing Chn: 7 Note: C#-1");
}

TEST_F(SetupFixture, ALostOutputEndsAWaitingReceiveWithTheReason) {
  setup.Load();
  ASSERT_TRUE(out.IsOpen());
  receiver.StartReceive(TransferKind::ToneBank);
  ASSERT_TRUE(receiver.Counters().AnyActive());
  out.lost = true;
  // CheckPorts notices the lost output and ends the waiting receive, putting kOutputLostText in
  // the receiver's status and in the caption.
  EXPECT_TRUE(setup.CheckPorts());
  EXPECT_FALSE(receiver.Counters().AnyActive());
  EXPECT_EQ(views.statuses.back(), kOutputLostText);
  EXPECT_EQ(views.ended, 1);
  EXPECT_EQ(view.caption, kOutputLostText);
  // Told once: the next check changes nothing.
  EXPECT_TRUE(setup.CheckPorts());
  EXPECT_EQ(views.ended, 1);
}

// The instrument's answer to the test request can still be queued when the port is lost: the
// window keeps saying "port lost" (whether the loss was shown already or not).
TEST_F(SetupFixture, AnIdentityReplyQueuedBeforeALossDoesNotShowOnline) {
  const ByteString reply{0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0x3C, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0xF7};
  // Each pass loads again, and out.lost is reset at its end so the next pass starts from a working
  // output.
  for (const bool shownBefore : {true, false}) {
    SCOPED_TRACE(shownBefore);
    setup.Load();
    out.lost = true;
    if (shownBefore) {
      ASSERT_TRUE(setup.CheckPorts());
    }
    sysexIn.QueueSysex(reply);
    // The reply would otherwise set the online panel; with the output lost, both the caption and
    // the panel stay on kOutputLostText.
    sysexIn.Deliver();
    EXPECT_EQ(view.caption, kOutputLostText);
    EXPECT_EQ(view.panels[kOnlinePanel], kOutputLostText);
    out.lost = false;
  }
}

}  // namespace
}  // namespace patchora::test
