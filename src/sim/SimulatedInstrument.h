#pragma once
// The simulated RS instrument: a model of the instrument's MIDI side. It holds the whole
// memory map with initial contents, answers identity requests and RQ1 data requests, stores
// DT1 data, accepts the General MIDI and master volume messages, and loads a part's tone when
// the part's tone reference changes. Used by tests, the command line and the built-in port.
//
// Not thread-safe: one thread feeds Receive/Advance and gets the replies.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/ByteString.h"
#include "core/Instrument.h"
#include "core/Scheduler.h"
#include "sim/ReceiveBuffer.h"
#include "core/MessageAssembler.h"

namespace patchora {

// Faults the instrument injects into its replies. Replies are counted from 1 over everything
// it sends (identity replies and DT1 blocks; a whole drum kit answer counts five). 0 = off.
struct FaultOptions {
  std::size_t dropReply = 0;             // this reply is never sent
  std::size_t corruptChecksumReply = 0;  // this reply goes out with a wrong checksum
  std::size_t foreignBeforeReply = 0;    // a foreign Roland message of the same length goes out
                                         // right before this reply
  std::size_t delayReply = 0;            // this reply (and what is queued behind it) goes out
  Micros delayBy{4'000'000};             // this much later than it would
  // Faults of what the instrument receives, counted from 1 over the whole SysEx messages it
  // takes in (requests, data, identity requests): this one is lost, as a cable would lose it.
  std::size_t dropMessage = 0;
};

// Gives the 48 bytes of a preset tone (bank 1-4, number 0-127). A result that is not a
// sound 48-byte tone block is ignored.
using PresetToneProvider = std::function<ByteString(const PresetTonePlace&)>;

struct SimOptions {
  std::uint8_t deviceId = kDefaultDeviceId;  // 00h-7Fh
  // Shown in the identity reply: "dd.dd" (one digit per version byte, "10.20" gives
  // 01 00 02 00) or four hex bytes "01 00 02 00". Empty gives "10.20".
  std::string softwareVersion;
  Micros replyLatency{0};
  // With the wire model, bytes reach a receive buffer of receiveBufferSize bytes that empties
  // at 31250 baud; bytes that find it full are lost (BytesLost()). The bytes it takes are
  // handled at once: the buffer decides only what is lost, not when a message is handled.
  bool wireModel = false;
  std::size_t receiveBufferSize = 256;
  FaultOptions faults;
  // Where the tone comes from when a part's reference names a preset bank; empty gives the
  // initial tone with the reference in bytes 0-2 and its name left as it is.
  PresetToneProvider presetTones;
};

// The four version bytes of an identity reply from the text of SimOptions::softwareVersion;
// empty for a text in neither form.
std::optional<std::array<std::uint8_t, 4>> SoftwareVersionBytes(std::string_view text);

// The instrument's state of General MIDI, set by the universal GM messages.
enum class GmMode { Off, Gm1, Gm2 };

struct SimCounters {
  std::size_t messagesReceived = 0;   // whole SysEx messages assembled from the input
  std::size_t identityRequests = 0;   // answered
  std::size_t requestsAnswered = 0;   // RQ1 answered with data
  std::size_t dataStored = 0;         // DT1 stored
  std::size_t toneLoads = 0;          // part tones loaded by a tone reference change
  std::size_t generalMidi = 0;        // GM on/off messages accepted
  std::size_t masterVolume = 0;       // master volume messages accepted
  std::size_t ignored = 0;            // other device ID, outside the map, unknown messages
  std::size_t refused = 0;            // addressed to this instrument but unsound (checksum, bytes)
  std::size_t sysexDropped = 0;       // interrupted or over-long SysEx, never handled
  std::size_t repliesSent = 0;        // replies handed to the sink (foreign messages excluded)
  std::size_t repliesDropped = 0;     // replies dropped by fault injection
  std::size_t messagesDropped = 0;    // received messages lost by fault injection
};

class SimulatedInstrument {
 public:
  using ReplySink = std::function<void(const ByteString&)>;

  // Throws std::invalid_argument for a device ID above 7Fh or an unreadable software version.
  explicit SimulatedInstrument(SimOptions options = {});

  // Raw bytes as they arrive from the program, in any chunking; `now` is the arrival time.
  // Replies whose time has come (all of them with zero latency) go to the sink before this
  // returns. A sink may call Receive from inside: the new replies join the queue and go out
  // in order after the current one, never nested.
  void Receive(std::span<const std::uint8_t> bytes, Micros now);
  // Sends the replies whose latency has elapsed by `now`.
  void Advance(Micros now);
  // Receives each reply message (F0 to F7). Replies that fall due while no sink is set are
  // discarded, as on a cable that nobody listens to.
  void SetReplySink(ReplySink sink);

  // The time the next queued reply is due; empty when none is queued.
  std::optional<Micros> NextReplyDue() const;
  std::size_t PendingReplies() const { return m_replies.size(); }

  const Instrument& Memory() const { return m_memory; }
  // Direct access for seeding the memory (tests, the command line); nothing is sent.
  Instrument& EditMemory() { return m_memory; }
  const SimOptions& Options() const { return m_options; }

  GmMode GeneralMidiMode() const { return m_gmMode; }
  std::uint8_t MasterVolume() const { return m_masterVolume; }
  std::size_t BytesLost() const { return m_buffer.BytesLost(); }
  const SimCounters& Counters() const { return m_counters; }

  // The identity reply this instrument sends: F0 7E dev 06 02 41 3C 00 00 00 v1 v2 v3 v4 F7.
  ByteString IdentityReply() const;

 private:
  void HandleMessage(const ByteString& message, Micros now);
  void HandleUniversal(const ByteString& message, Micros now);
  void HandleRoland(const ByteString& message, Micros now);
  void HandleDataSet(const ByteString& message);
  void TakeMfxDefaults(const BlockLocation& where);
  void HandleRequest(const ByteString& message, Micros now);
  void LoadPartTone(int part);
  void QueueReply(ByteString reply, Micros now);
  void Deliver();

  struct PendingReply {
    Micros due;
    ByteString bytes;
    bool foreign = false;
  };

  SimOptions m_options;
  std::array<std::uint8_t, 4> m_version{};
  Instrument m_memory;
  ReceiveBuffer m_buffer;
  MessageAssembler m_assembler;
  std::deque<PendingReply> m_replies;
  ReplySink m_sink;
  Micros m_now{0};
  bool m_delivering = false;
  std::size_t m_replyNumber = 0;
  GmMode m_gmMode = GmMode::Off;
  std::uint8_t m_masterVolume = 0x7F;
  SimCounters m_counters;
};

}  // namespace patchora
