#pragma once
// A program started by a test: its output read line by line with a time limit, stopped with
// SIGTERM (SIGKILL if it does not stop in time) when the test is done.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace patchora::e2e {

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts `argv` with `extraEnvironment` ("NAME=value") added. The standard output goes to
  // a pipe read by WaitForLine, or to `outputFile` when one is given; the standard error to
  // `outputFile` or, without one, the test's own.
  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
             const std::string& outputFile = {});
  // Reads output until a line equal to `line`; false when the time is up or output ended.
  bool WaitForLine(const std::string& line, std::chrono::milliseconds timeout);
  // The same for a line that starts with `prefix`.
  bool WaitForLineStarting(const std::string& prefix, std::chrono::milliseconds timeout);
  // Waits up to `timeout` for the program to end by itself; its exit status as waitpid
  // reports it, empty when it still runs.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  // True while the program runs.
  bool Running();
  // SIGTERM, then SIGKILL after `grace`. The exit status as waitpid reports it; empty when
  // nothing was started.
  std::optional<int> Stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

 private:
  bool WaitForMatch(const std::function<bool(const std::string&)>& matches, std::chrono::milliseconds timeout);

  pid_t m_pid = -1;
  int m_output = -1;
  std::string m_buffered;
  std::optional<int> m_status;
};

// The full path of `program` found on PATH; empty when it is not there.
std::string FindOnPath(const std::string& program);

}  // namespace patchora::e2e
