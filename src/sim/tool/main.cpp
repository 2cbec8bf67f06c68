// patchora-sim: the simulated RS-9 behind virtual MIDI ports, for end-to-end tests and for
// trying the program without an instrument.
#include <rtmidi/RtMidi.h>

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include "midi/MidiSystem.h"
#include "midi/rtmidi/RtMidiApis.h"
#include "midi/rtmidi/RtMidiErrors.h"
#include "midi/rtmidi/PortWatch.h"
#include "sim/SimulatedInstrument.h"
#include "sim/tool/SimToolOptions.h"

namespace patchora {
namespace {

// What the MIDI and signal threads hand to the main loop.
class EventLoop {
 public:
  // Called on RtMidi's input thread. The queue is changed under the lock, and the main loop is
  // woken after the lock is released.
  void PostBytes(ByteString bytes) {
    {
      std::lock_guard lock(m_mutex);
      m_incoming.push_back(std::move(bytes));
    }
    m_changed.notify_one();
  }
  // Called from the signal thread. The flag is set under the lock so that Wait's predicate sees
  // it.
  void PostStop() {
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_changed.notify_one();
  }
  // Waits for incoming bytes, a stop or `deadline`; false once stopped.
  bool Wait(std::deque<ByteString>& incoming, std::optional<std::chrono::steady_clock::time_point> deadline) {
    std::unique_lock lock(m_mutex);
    // The predicate guards against spurious wakeups and catches a post that came before the wait
    // began.
    const auto ready = [this] { return m_stop || !m_incoming.empty(); };
    if (deadline) {
      m_changed.wait_until(lock, *deadline, ready);
    } else {
      m_changed.wait(lock, ready);
    }
    // Hands over whatever is queued, which is empty after a timeout. m_incoming receives the
    // caller's old contents, so the caller must clear its deque between calls.
    incoming.swap(m_incoming);
    // Once stopped this returns false even if bytes were handed over, and Run then leaves without
    // processing them.
    return !m_stop;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<ByteString> m_incoming;
  bool m_stop = false;
};

// Each byte adds three characters, which fit hex[4] with the terminator. Example: "in: " with F0
// 7E gives "in:  F0 7E". std::endl flushes, so a reader of stdout gets each line at once.
void PrintHex(const char* direction, std::span<const std::uint8_t> bytes) {
  std::string line = direction;
  char hex[4];
  for (const std::uint8_t byte : bytes) {
    std::snprintf(hex, sizeof hex, " %02X", byte);
    line += hex;
  }
  std::cout << line << std::endl;
}

// userData is the EventLoop that OpenPorts passed to setCallback. Null and empty messages are
// dropped.
void OnMidiIn(double /*timeStamp*/, std::vector<unsigned char>* message, void* userData) {
  if (message != nullptr && !message->empty()) {
    static_cast<EventLoop*>(userData)->PostBytes(ByteString(message->begin(), message->end()));
  }
}

// Once this callback is set, RtMidi reports errors here instead of throwing. Debug warnings are
// dropped and everything else is printed.
void OnMidiError(RtMidiError::Type type, const std::string& text, void* /*userData*/) {
  if (type != RtMidiError::DEBUG_WARNING) {
    std::cerr << "patchora-sim: " << text << std::endl;
  }
}

struct VirtualPorts {
  std::unique_ptr<RtMidiIn> in;
  std::unique_ptr<RtMidiOut> out;
};

// Opens "NAME in" and "NAME out" on the first API of the choice that works.
std::optional<VirtualPorts> OpenPorts(const SimToolOptions& options, EventLoop& loop) {
  // std::getenv gives null when the variable is unset.
  const MidiSystem system = ChooseMidiSystem(options.api, std::getenv(kMidiApiEnvironmentVariable));
  // The APIs are tried in order. The first one that opens both ports without a recorded error is
  // kept.
  for (const RtMidi::Api api : RtMidiApisFor(system)) {
    try {
      VirtualPorts ports;
      // Collects errors raised while the ports open. Errors raised in the constructors, before any
      // callback is set, are thrown and land in the catch below.
      ErrorRecord errors;
      ports.in = std::make_unique<RtMidiIn>(api, options.name);
      ports.out = std::make_unique<RtMidiOut>(api, options.name);
      ports.in->setErrorCallback(&ErrorRecord::Callback, &errors);
      ports.out->setErrorCallback(&ErrorRecord::Callback, &errors);
      // SysEx is passed through, while MIDI timing and active sensing are ignored.
      ports.in->ignoreTypes(false, true, true);
      // Set before the port opens, so no incoming message is missed.
      ports.in->setCallback(&OnMidiIn, &loop);
      ports.in->openVirtualPort(options.name + " in");
      ports.out->openVirtualPort(options.name + " out");
      std::string error;
      if (errors.Take(error)) {
        std::cerr << "patchora-sim: " << RtMidi::getApiDisplayName(api) << ": " << error << std::endl;
        // This API's ports are discarded with the iteration, and the next API is tried.
        continue;
      }
      // From here on errors are only reported.
      ports.in->setErrorCallback(&OnMidiError, nullptr);
      ports.out->setErrorCallback(&OnMidiError, nullptr);
      if (options.verbose) {
        std::cout << "MIDI system: " << RtMidi::getApiDisplayName(api) << std::endl;
      }
      return ports;
    } catch (const RtMidiError& e) {
      std::cerr << "patchora-sim: " << RtMidi::getApiDisplayName(api) << ": " << e.getMessage() << std::endl;
    }
  }
  // Reached when every API threw or recorded an error, or when the list was empty.
  return std::nullopt;
}

int Run(const SimToolOptions& options) {
  // SIGINT and SIGTERM are taken by one thread with sigwait; every other thread (RtMidi's
  // included, started later) inherits the blocked mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Done before the signal thread exists and before OpenPorts, so no thread takes these signals
  // with their default action, which ends the process.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  SimulatedInstrument instrument(options.sim);
  EventLoop loop;
  // Captures stopSignals and loop by reference; both outlive it, since the join comes before Run
  // returns.
  std::thread signalThread([&] {
    int signal = 0;
    // SIGINT and SIGTERM both lead to the same stop.
    sigwait(&stopSignals, &signal);
    loop.PostStop();
  });

  std::optional<VirtualPorts> ports = OpenPorts(options, loop);
  int result = EXIT_SUCCESS;
  if (!ports) {
    std::cerr << "patchora-sim: no MIDI system could open the virtual ports" << std::endl;
    result = EXIT_FAILURE;
    // Nothing to serve: end the signal thread by sending it what it waits for.
    pthread_kill(signalThread.native_handle(), SIGTERM);
  } else {
    // Called on the main thread from Receive and Advance. A failed send is printed and the loop
    // goes on.
    instrument.SetReplySink([&](const ByteString& reply) {
      if (options.verbose) {
        PrintHex("out:", reply);
      }
      try {
        ports->out->sendMessage(reply.data(), reply.size());
      } catch (const RtMidiError& e) {
        std::cerr << "patchora-sim: " << e.getMessage() << std::endl;
      }
    });
    // Tells a process reading stdout that both ports are open.
    std::cout << "ready" << std::endl;

    const auto start = std::chrono::steady_clock::now();
    // Times run from `start`, on the same Micros scale as NextReplyDue. So a due time of 42000 µs
    // becomes a deadline 42 ms after `start`.
    const auto now = [&] { return std::chrono::duration_cast<Micros>(std::chrono::steady_clock::now() - start); };
    std::deque<ByteString> incoming;
    for (;;) {
      std::optional<std::chrono::steady_clock::time_point> deadline;
      // With no reply pending there is no deadline, and the wait lasts until bytes or a stop
      // arrive.
      if (const auto due = instrument.NextReplyDue()) {
        deadline = start + *due;
      }
      const bool running = loop.Wait(incoming, deadline);
      if (!running) {
        break;
      }
      for (const ByteString& bytes : incoming) {
        if (options.verbose) {
          PrintHex("in: ", bytes);
        }
        // Each message is stamped with the time it is processed, not with RtMidi's time stamp.
        instrument.Receive(bytes, now());
      }
      // Needed because the next Wait swaps this deque back into the loop.
      incoming.clear();
      // Runs after every wakeup, a timeout with no bytes included, so replies that are due go out.
      instrument.Advance(now());
    }
    ports->in->closePort();
    ports->out->closePort();
  }
  // On the ready path the signal thread ends only after a signal, and that same signal ended the
  // loop, so the join returns at once.
  signalThread.join();
  return result;
}

}  // namespace
}  // namespace patchora

// Unknown options and bad values end the tool with this code, as for the other tools.
constexpr int kExitUsage = 2;

int main(int argc, char** argv) {
  // Runs before any RtMidi object is created.
  patchora::SilenceMidiSystemMessages();
  std::string error;
  // argv + 1 skips the program name; with argc 1 the list is empty.
  const auto options = patchora::ParseSimToolOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "patchora-sim: " << error << "\n" << patchora::kSimToolUsage;
    return kExitUsage;
  }
  if (options->help) {
    std::cout << patchora::kSimToolUsage;
    return EXIT_SUCCESS;
  }
  try {
    // Exceptions not caught inside Run end the tool with EXIT_FAILURE.
    return patchora::Run(*options);
  } catch (const std::exception& e) {
    std::cerr << "patchora-sim: " << e.what() << std::endl;
    return EXIT_FAILURE;
  }
}
