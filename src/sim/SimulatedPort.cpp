/*
 * Connects the simulated instrument to the port interface. Bytes sent on the output go into the
 * instrument with the scheduler's current time. Each reply the instrument sends is handed to every
 * open input's sink. A single scheduler timer covers replies that carry latency: it is restarted
 * after every receive and every timer tick for whichever reply is due next. The memory watch fires
 * only when a receive stored data or loaded a part tone.
 */
#include "sim/SimulatedPort.h"

#include <algorithm>
#include <utility>

namespace patchora {
namespace {

// A timer shorter than this is not worth starting; replies due sooner wait this long.
constexpr Micros kShortestReplyWait{1000};

}  // namespace

class SimulatedPort::Output : public OutputConnection {
 public:
  explicit Output(SimulatedPort& port) : m_port(port) {}
  bool Send(std::span<const std::uint8_t> message, std::string& /*error*/) override {
    m_port.Receive(message);
    return true;
  }
  bool SendsInPlace() const override { return true; }

 private:
  SimulatedPort& m_port;
};

class SimulatedPort::Input : public InputConnection {
 public:
  Input(SimulatedPort& port, InputSink& sink) : m_port(port), m_sink(sink) { m_port.m_sinks.push_back(&m_sink); }
  ~Input() override { std::erase(m_port.m_sinks, &m_sink); }

 private:
  SimulatedPort& m_port;
  InputSink& m_sink;
};

SimulatedPort::SimulatedPort(Scheduler& scheduler, SimOptions options)
    : m_scheduler(scheduler), m_instrument(std::move(options)) {
  // Set at construction, so replies that fall due inside Receive or Advance always reach the open
  // inputs.
  m_instrument.SetReplySink([this](const ByteString& reply) { Reply(reply); });
}

SimulatedPort::~SimulatedPort() {
  // Stopped so that the timer callback, which captures `this`, cannot run after the port is gone.
  if (m_replyTimer) {
    m_scheduler.StopTimer(*m_replyTimer);
  }
}

std::vector<std::string> SimulatedPort::InputNames() { return {kSimulatedPortName}; }

std::vector<std::string> SimulatedPort::OutputNames() { return {kSimulatedPortName}; }

std::unique_ptr<OutputConnection> SimulatedPort::OpenOutput(int port, std::string& error) {
  if (port != 0) {
    error = "no such output port";
    return nullptr;
  }
  return std::make_unique<Output>(*this);
}

std::unique_ptr<InputConnection> SimulatedPort::OpenInput(int port, InputSink& sink, std::string& error) {
  if (port != 0) {
    error = "no such input port";
    return nullptr;
  }
  return std::make_unique<Input>(*this, sink);
}

void SimulatedPort::Receive(std::span<const std::uint8_t> bytes) {
  // A copy, because `after` is a reference into the same counters and would otherwise compare with
  // itself.
  const SimCounters before = m_instrument.Counters();
  m_instrument.Receive(bytes, m_scheduler.Now());
  ScheduleReplies();
  const SimCounters& after = m_instrument.Counters();
  // Identity requests and RQ1 change neither counter, so they never trigger the watch.
  if (m_memoryChanged && (after.dataStored != before.dataStored || after.toneLoads != before.toneLoads)) m_memoryChanged();
}

void SimulatedPort::Reply(const ByteString& reply) {
  // Sinks only queue and post, so no handler runs (and no input closes) during this loop.
  for (InputSink* sink : m_sinks) {
    sink->ReceiveBytes(reply);
  }
}

void SimulatedPort::ScheduleReplies() {
  // Keeps at most one timer. It is rebuilt from the instrument's queue each time, so a newly
  // queued earlier reply is never left behind a later timer.
  if (m_replyTimer) {
    m_scheduler.StopTimer(*m_replyTimer);
    m_replyTimer.reset();
  }
  const std::optional<Micros> due = m_instrument.NextReplyDue();
  if (!due) {
    return;
  }
  // A reply due in 300 µs, or one already overdue, which gives a negative difference, waits 1000
  // µs.
  const Micros wait = std::max(*due - m_scheduler.Now(), kShortestReplyWait);
  m_replyTimer = m_scheduler.StartTimer(wait, [this] { OnReplyTimer(); });
}

void SimulatedPort::OnReplyTimer() {
  m_instrument.Advance(m_scheduler.Now());
  ScheduleReplies();
}

}  // namespace patchora
