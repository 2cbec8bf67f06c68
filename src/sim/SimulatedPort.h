#pragma once
// The built-in simulated instrument as a port backend: one input and one output, both named
// kSimulatedPortName. Bytes sent to the output go to the simulated instrument; its replies
// are handed to every open input on it, which queues them and posts their arrival. Replies
// with latency are sent from a timer of the scheduler when they are due.
//
// Runs on the consumer's thread only. Connections must be closed before this goes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "midi/PortBackend.h"
#include "core/Scheduler.h"
#include "sim/SimulatedInstrument.h"

namespace patchora {

inline constexpr const char* kSimulatedPortName = "Simulated RS-9 (built in)";

class SimulatedPort : public PortBackend {
 public:
  SimulatedPort(Scheduler& scheduler, SimOptions options = {});
  ~SimulatedPort() override;
  SimulatedPort(const SimulatedPort&) = delete;
  SimulatedPort& operator=(const SimulatedPort&) = delete;

  SimulatedInstrument& Instrument() { return m_instrument; }
  // Told after the bytes the program sent changed the instrument's memory.
  void SetMemoryWatch(std::function<void()> changed) { m_memoryChanged = std::move(changed); }

  std::vector<std::string> InputNames() override;
  std::vector<std::string> OutputNames() override;
  std::unique_ptr<OutputConnection> OpenOutput(int port, std::string& error) override;
  std::unique_ptr<InputConnection> OpenInput(int port, InputSink& sink, std::string& error) override;

 private:
  class Output;
  class Input;

  void Receive(std::span<const std::uint8_t> bytes);
  void Reply(const ByteString& reply);
  void ScheduleReplies();
  void OnReplyTimer();

  Scheduler& m_scheduler;
  SimulatedInstrument m_instrument;
  std::vector<InputSink*> m_sinks;
  std::optional<Scheduler::TimerId> m_replyTimer;
  std::function<void()> m_memoryChanged;
};

}  // namespace patchora
