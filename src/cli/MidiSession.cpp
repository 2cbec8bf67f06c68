/*
 * Drives the program's MIDI pieces for one command-line command: it picks a port registry, wires
 * input, output, edit model, receiver and setup logic as the windowed program does, and runs the
 * loop until each request is answered, times out or loses its port. Each arrival updates the last
 * activity time that the waits measure their silence from. Reads and receives go through the
 * receiver or a SlotReader; sends go through transmit or queue sessions that share one
 * verification record, whose result is kept for the caller. Reads, receives and Identify return
 * empty or false while the output is not open.
 */
#include "cli/MidiSession.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <sstream>

#include "midi/ChannelInput.h"
#include "midi/KeyboardPlayer.h"
#include "midi/MidiSetup.h"
#include "midi/PortInput.h"
#include "midi/PortOutput.h"
#include "midi/PortRegistry.h"
#include "midi/Receiver.h"
#include "midi/RequestChains.h"
#include "sim/SimulatedPort.h"
#include "midi/TransferSessions.h"
#include "library/SyncRead.h"
#ifdef PATCHORA_HAVE_RTMIDI
#include "cli/SystemPorts.h"
#endif

namespace patchora::cli {

namespace {
// Identify takes a setup caption that begins with this as the instrument's answer.
constexpr const char* kIdentifiedCaption = "MIDI OK - ";
// An unanswered identity request is sent again after this silence.
constexpr Micros kIdentityRepeatAfter{2'000'000};
constexpr double kMicrosPerSecond = 1'000'000.0;
constexpr const char* kClientName = "patchora-cli";
// The command line has no Stop button: its transfer stops with Ctrl+C.
constexpr const char* kCommandLineNoAnswerStatus = "No answer from the RS - press Ctrl+C to stop the transfer.";
// The longest queue entry is a whole performance, 17 messages in 807 bytes.
constexpr std::size_t kLongestEntryBytes = 807;
}  // namespace

// What the receiver and the transfer sessions report goes to the progress display.
namespace {
// Both the receiver's and the transfer sessions' reports go to one progress display; an empty
// transfer status is dropped so it does not blank the status shown.
class Sink : public ViewSink, public TransferView {
 public:
  explicit Sink(Progress& progress) : m_progress(progress) {}
  void ReceiveProgress(int value, int maximum) override { m_progress.Update(value, maximum); }
  void ReceiveStatus(const std::string& text) override { m_progress.Status(text); }
  void TransferProgress(int value, int maximum) override { m_progress.Update(value, maximum); }
  void TransferStatus(const std::string& text) override {
    if (!text.empty()) m_progress.Status(text);
  }

 private:
  Progress& m_progress;
};

// The MIDI setup window as the command line has it: its caption.
class SetupSink : public SetupView {
 public:
  // Only the caption is kept; Identify polls it to learn that the reply arrived.
  void SetCaption(const std::string& text) override { caption = text; }
  std::string caption;
};
}  // namespace

// The port lists: the program's system ports, or the simulated instrument alone.
struct MidiSession::Backends {
#ifdef PATCHORA_HAVE_RTMIDI
  std::unique_ptr<SystemPorts> system;
#endif
  PortRegistry simulatedOnly;
  std::shared_ptr<SimulatedPort> simulated;
  std::string systemError;
  // Points at the simulated-only registry until the constructor switches it to the system ports'
  // registry.
  PortRegistry* registry = &simulatedOnly;
};

// The program's MIDI pieces, wired as the program wires them.
struct MidiSession::Parts {
  // Members initialize in declaration order, which this relies on: sink and setupView exist before
  // the parts holding them, registry before the ports, model before its watchers, and systemStored
  // is zeroed before systemWatch can count.
  Parts(CliLoop& loop, Instrument& inst, Progress& progress, PortRegistry& ports)
      : sink(progress),
        registry(ports),
        input(registry, kSysexInputTag, loop.Poster()),
        keyboardInput(registry, kKeyboardInputTag, loop.Poster()),
        output(registry, kOutputTag),
        model(inst, output),
        systemWatch(model.Observe([this](const Change& c) {
          // Counts each change that touches the system block; ReceiveSystem waits for this count
          // to move past its value from before the request.
          if (c.Touches(BlockRef{BlockKind::System, 0, 0})) ++systemStored;
        })),
        receiver(model, sink),
        keyboard(inst, output, setupView),
        channels(model, output, setupView, keyboard),
        setup(inst, input, keyboardInput, output, receiver, channels, setupView, {}) {}
  Sink sink;
  SetupSink setupView;
  PortRegistry& registry;
  PortInput input;
  PortInput keyboardInput;  // never opened: the command line plays no notes
  PortOutput output;
  EditModel model;
  int systemStored = 0;
  Subscription systemWatch;
  Receiver receiver;
  KeyboardPlayer keyboard;
  ChannelInput channels;
  MidiSetup setup;
};

// A whole decimal string is an index into all names; otherwise the first exact name from
// firstNamed on wins, then a substring found in exactly one name. For {"Sim","RS in 1","RS in 2"}
// with firstNamed 1, "2" gives 2, "RS in 1" gives 1, "in 2" gives 2 and "RS" gives none, being
// ambiguous.
std::optional<int> FindPort(const std::vector<std::string>& names, const std::string& wanted, int firstNamed) {
  int index = 0;
  const auto r = std::from_chars(wanted.data(), wanted.data() + wanted.size(), index);
  // The end check keeps "2x" out of the index case and sends it to the name search; an
  // out-of-range number finds nothing.
  if (r.ec == std::errc() && r.ptr == wanted.data() + wanted.size())
    return index >= 0 && index < static_cast<int>(names.size()) ? std::optional<int>(index) : std::nullopt;
  for (int i = firstNamed; i < static_cast<int>(names.size()); ++i)
    if (names[static_cast<std::size_t>(i)] == wanted) return i;
  std::optional<int> found;
  for (int i = firstNamed; i < static_cast<int>(names.size()); ++i) {
    if (names[static_cast<std::size_t>(i)].find(wanted) == std::string::npos) continue;
    if (found) return std::nullopt;
    found = i;
  }
  return found;
}

// With system ports, the system backends and their simulated port are used and any start error is
// kept for SystemPortsError rather than thrown; without the RtMidi backend only an error text is
// set.
MidiSession::MidiSession(CliLoop& loop, Instrument& inst, Progress& progress, bool systemPorts,
                         const std::string& api, SimOptions sim)
    : m_loop(loop), m_inst(inst), m_backends(std::make_unique<Backends>()) {
  Backends& b = *m_backends;
  if (systemPorts) {
#ifdef PATCHORA_HAVE_RTMIDI
    b.system = MakeSystemPorts(loop, api, kClientName, std::move(sim));
    b.simulated = b.system->simulated;
    b.registry = &b.system->registry;
    b.systemError = b.system->hardware->StartError();
#else
    (void)api;
    b.systemError = "this build has no backend for the system's MIDI ports; use --sim";
#endif
  }
  // When no simulated port came from the system backends, the session makes its own and registers
  // it alone in simulatedOnly.
  if (!b.simulated) {
    b.simulated = std::make_shared<SimulatedPort>(loop, std::move(sim));
    b.simulatedOnly.AddBackend(b.simulated);
  }
  // Built only after the registry is chosen, since the ports bind to it.
  m_parts = std::make_unique<Parts>(loop, inst, progress, *b.registry);
  m_parts->receiver.SetOutput(&m_parts->output);
  m_parts->receiver.SetScheduler(&m_loop);
  m_parts->receiver.SetNoAnswerText(kCommandLineNoAnswerStatus);
  m_parts->receiver.SetRepeatAfterSilence(kRepeatAfterSilence);
  // The shared verification record reads back through this same receiver.
  m_verification.receiver = &m_parts->receiver;
  // The setup logic routes every message; the session also notes that the instrument spoke.
  m_parts->input.SetArrivalHandler([this] { OnArrival(); });
}

MidiSession::~MidiSession() {
  // Ports close before the backends they belong to go.
  m_parts->setup.DeactivatePorts();
  m_parts->receiver.SetScheduler(nullptr);
  m_parts.reset();
  m_backends.reset();
}

std::string MidiSession::SystemPortsError() const { return m_backends->systemError; }

bool MidiSession::PortLost() const { return m_parts->output.Lost() || m_parts->input.Lost(); }

std::string MidiSession::LostText() const { return m_parts->output.Lost() ? kOutputLostText : kInputLostText; }
SimulatedPort* MidiSession::Simulated() { return m_backends->simulated.get(); }

std::vector<std::string> MidiSession::InputNames() const { return m_parts->registry.InputNames(); }
std::vector<std::string> MidiSession::OutputNames() const { return m_parts->registry.OutputNames(); }

void MidiSession::SetBankFileWriter(BankFileWriter* files) { m_parts->receiver.SetBankFileWriter(files); }

// Both indices are checked against the current lists before either port opens; the names are kept
// for error messages.
bool MidiSession::Open(int input, int output, std::string& error) {
  const auto inputs = InputNames();
  const auto outputs = OutputNames();
  if (input < 0 || input >= static_cast<int>(inputs.size())) {
    error = "there is no MIDI input " + std::to_string(input) + " (see the ports command)";
    return false;
  }
  if (output < 0 || output >= static_cast<int>(outputs.size())) {
    error = "there is no MIDI output " + std::to_string(output) + " (see the ports command)";
    return false;
  }
  m_inputName = inputs[static_cast<std::size_t>(input)];
  m_outputName = outputs[static_cast<std::size_t>(output)];
  m_parts->input.SetFilter(InputFilter(false));
  if (!m_parts->input.Open(input)) {
    error = "cannot open MIDI input " + m_inputName + ": " + m_parts->input.LastError();
    return false;
  }
  if (!m_parts->output.Open(output)) {
    error = "cannot open MIDI output " + m_outputName + ": " + m_parts->output.LastError();
    return false;
  }
  return true;
}

void MidiSession::OnArrival() {
  m_lastActivity = m_loop.Now();
  m_parts->setup.OnSysexInputArrival();
}

// The deadline is recomputed from m_lastActivity at each check, so each arrival extends the wait;
// the result is true only when done, not when the port was lost.
bool MidiSession::WaitForAnswer(const std::function<bool()>& done, Micros timeout) {
  m_lastActivity = m_loop.Now();
  // A request or its answer can be lost on the way (a busy interface, a late audio server
  // cycle): after a silence the receiver asks for the block it still waits for, a few times
  // (kRepeatAfterSilence); the wait gives up after `timeout` without a byte. A port that went
  // away ends the wait at once: nothing more can come.
  return m_loop.RunUntil([&] { return done() || PortLost(); }, [&] { return m_lastActivity + timeout; }) && done();
}

// Each round waits until the next repeat point, m_lastActivity plus kRepeatAfterSilence times
// (repeats + 1), or until the give-up time if that is earlier; once kMaxRequestRepeats repeats are
// spent, only the give-up time is left.
bool MidiSession::WaitForAnswer(const std::function<bool()>& done, Micros timeout, const std::function<bool()>& repeat) {
  m_lastActivity = m_loop.Now();
  // A reader outside the receiver's chains (the slots sync reads) repeats its own request
  // after a silence, a few times, before the time-out gives up.
  Micros silenceSince = m_lastActivity;
  int repeats = 0;
  while (true) {
    const auto deadline = [&] {
      const Micros giveUp = m_lastActivity + timeout;
      return repeats < kMaxRequestRepeats ? std::min(giveUp, m_lastActivity + kRepeatAfterSilence * (repeats + 1))
                                          : giveUp;
    };
    if (m_loop.RunUntil([&] { return done() || PortLost(); }, deadline)) return done();
    if (m_lastActivity != silenceSince) {  // the instrument spoke meanwhile: a new silence
      silenceSince = m_lastActivity;
      repeats = 0;
      continue;
    }
    // A silence as long as timeout ends the wait; otherwise the deadline that passed was a repeat
    // point.
    if (m_loop.Now() >= m_lastActivity + timeout) return false;
    if (!repeat()) repeats = kMaxRequestRepeats;  // nothing to repeat
    else ++repeats;
  }
}

// Unlike WaitForAnswer, the time-out here is counted from the call and not extended by arrivals;
// the request is sent again every kIdentityRepeatAfter. With a 5 s time-out it goes at 0, 2 and 4
// s, and the wait ends at 5 s.
std::optional<std::string> MidiSession::Identify(Micros timeout) {
  if (!m_parts->output.IsOpen()) return std::nullopt;
  const Micros end = m_loop.Now() + timeout;
  const auto answered = [this] { return m_parts->setupView.caption.rfind(kIdentifiedCaption, 0) == 0; };
  // A request or its answer lost on the way (a MIDI system that drops a message while a
  // connection settles) is asked again after a silence, as the setup window's Test would.
  while (true) {
    m_parts->setup.Test();
    const Micros next = std::min(end, m_loop.Now() + kIdentityRepeatAfter);
    if (m_loop.RunUntil([&] { return answered() || PortLost(); }, [next] { return next; }) && answered())
      return m_parts->setupView.caption;
    if (PortLost() || m_loop.Now() >= end) return std::nullopt;
  }
}

int MidiSession::CurrentRepeats() const { return m_parts->receiver.RequestRepeats(); }

bool MidiSession::Receive(TransferKind kind, Micros timeout, std::string& error) {
  if (!m_parts->output.IsOpen()) return false;
  // The receiver's repeat count so far is added before the new session starts.
  m_repeatsBefore += CurrentRepeats();
  ReceiveSession session(m_parts->receiver, m_parts->sink);
  session.Activate(kind);
  session.Start();
  // The session's caption turning to kCaptionExit marks the transfer finished.
  if (WaitForAnswer([&] { return session.Caption() == kCaptionExit; }, timeout)) return true;
  // The block counters are read before the session closes and go into the message, as "(block 3 of
  // 8)".
  const int got = m_parts->receiver.Progress();
  const int of = m_parts->receiver.ProgressMaximum();
  session.Close();
  const std::string block = "(block " + std::to_string(got) + " of " + std::to_string(of) + ")";
  error = PortLost() ? LostText() + " " + block
                     : "no answer from the instrument for " + SecondsText(timeout) + " s " + block;
  return false;
}

bool MidiSession::ReceiveSystem(Micros timeout, std::string& error) {
  if (!m_parts->output.IsOpen()) return false;
  const int before = m_parts->systemStored;
  // No session here: the system block request goes straight out, and the answer is seen through
  // the model's change count.
  RequestBufferData(m_parts->output, m_inst.DeviceId, BufferRequest::System);
  if (WaitForAnswer([&] { return m_parts->systemStored != before; }, timeout)) return true;
  if (PortLost()) {
    error = LostText();
    return false;
  }
  error = "no answer from the instrument to the system block request within " + SecondsText(timeout) + " s";
  return false;
}

std::optional<std::vector<std::string>> MidiSession::ReadSlotNames(const std::vector<SyncSlot>& slots, Micros timeout,
                                                                   std::string& error) {
  if (!m_parts->output.IsOpen()) return std::nullopt;
  SlotReader reader(m_parts->receiver, m_parts->model, m_parts->output);
  reader.SetProgressHandler([&] { m_parts->sink.ReceiveProgress(static_cast<int>(reader.Progress()), static_cast<int>(reader.Maximum())); });
  reader.StartNames(slots);
  // On success the names read are returned; on failure the reader is cancelled, and the error
  // names the entry in flight as Progress() + 1, counting from 1.
  if (WaitForAnswer([&] { return !reader.Running(); }, timeout, [&] { return reader.RepeatRequest(); }))
    return reader.Names();
  error = PortLost() ? LostText()
                     : "no answer from the instrument for " + SecondsText(timeout) + " s (name " +
                           std::to_string(reader.Progress() + 1) + " of " + std::to_string(reader.Maximum()) + ")";
  reader.Cancel();
  return std::nullopt;
}

bool MidiSession::ReadSlots(const std::vector<SyncSlot>& slots, Micros timeout, std::string& error) {
  if (!m_parts->output.IsOpen()) return false;
  SlotReader reader(m_parts->receiver, m_parts->model, m_parts->output);
  reader.SetProgressHandler([&] { m_parts->sink.ReceiveProgress(static_cast<int>(reader.Progress()), static_cast<int>(reader.Maximum())); });
  reader.StartSlots(slots);
  // Same scheme as ReadSlotNames, but only success is returned, and the error counts requests
  // rather than names.
  if (WaitForAnswer([&] { return !reader.Running(); }, timeout, [&] { return reader.RepeatRequest(); })) return true;
  error = PortLost() ? LostText()
                     : "no answer from the instrument for " + SecondsText(timeout) + " s (request " +
                           std::to_string(reader.Progress() + 1) + " of " + std::to_string(reader.Maximum()) + ")";
  reader.Cancel();
  return false;
}

int MidiSession::Transmit(TransferKind kind, std::string& error) {
  SendQueue queue;
  TransmitSession session(m_inst, queue, m_loop, m_parts->output, m_parts->sink);
  session.SetVerification(&m_verification);
  session.Activate(kind);
  session.Start();
  // The loop runs with no deadline, so only the session ending stops it. The verification is kept
  // before the port check, so even a send that lost its port leaves its read-back. Returns -1 when
  // the output was lost, else the entries sent less those refused, with error set when any were
  // refused.
  m_loop.RunUntil([&] { return !session.Running(); }, [] { return Micros::max(); });
  m_verified = session.Verification();
  if (session.PortLost()) {
    error = std::string(kOutputLostText) + " after " + std::to_string(session.Progress()) + " entries";
    return -1;
  }
  WaitForTheCable(session.Progress());
  if (session.RefusedEntries() > 0)
    error = std::to_string(session.RefusedEntries()) + " entries were refused as unsafe (a byte above 7Fh)";
  return session.Progress() - session.RefusedEntries();
}

int MidiSession::SendQueued(SendQueue& queue, std::string& error) {
  // Sends the caller's queue at kTransmitTick; the outcome and the verification are handled
  // exactly as in Transmit.
  QueueSendSession session(queue, m_loop, m_parts->output, m_parts->sink, kTransmitTick);
  session.SetVerification(&m_verification);
  session.Start();
  m_loop.RunUntil([&] { return !session.Running(); }, [] { return Micros::max(); });
  m_verified = session.Verification();
  if (session.PortLost()) {
    error = std::string(kOutputLostText) + " after " + std::to_string(session.Progress()) + " entries";
    return -1;
  }
  WaitForTheCable(session.Progress());
  if (session.RefusedEntries() > 0)
    error = std::to_string(session.RefusedEntries()) + " entries were refused as unsafe (a byte above 7Fh)";
  return session.Progress() - session.RefusedEntries();
}

void MidiSession::WaitForTheCable(int entriesSent) {
  // The last entry may still be on the cable when the session ends; the command must not
  // close the port under it.
  if (entriesSent > 0) m_loop.RunFor(WireTime(kLongestEntryBytes));
}

// Uses default stream formatting, so 2'000'000 µs reads "2" and 1'500'000 reads "1.5".
std::string SecondsText(Micros span) {
  std::ostringstream text;
  text << static_cast<double>(span.count()) / kMicrosPerSecond;
  return text.str();
}

}  // namespace patchora::cli
