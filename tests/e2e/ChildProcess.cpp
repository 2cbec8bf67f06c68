/*
 * Runs a helper program for a test as a child process and follows it. Start builds argv and
 * environment arrays from strings and spawns the child with posix_spawn. It sends standard output
 * either to a pipe, whose read end is kept in m_output, or to a file that standard error shares.
 * WaitForLine and WaitForLineStarting read that pipe through WaitForMatch, which keeps unfinished
 * text in m_buffered between calls. Running, WaitForExit and Stop reap the child with waitpid and
 * keep its raw status in m_status. The destructor calls Stop, so the child is signalled and reaped
 * when the object goes.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

extern char** environ;

namespace patchora::e2e {
namespace {

using Clock = std::chrono::steady_clock;
// This is the interval between waitpid polls in WaitForExit and Stop.
constexpr std::chrono::milliseconds kReapPoll{20};

}  // namespace

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
                         const std::string& outputFile) {
  std::vector<std::string> environment;
  // The child gets the parent's whole environment, followed by the extra entries.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    environment.emplace_back(*entry);
  }
  environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
  std::vector<char*> args;
  for (const std::string& arg : argv) {
    // The char pointers point into argv and environment, which outlive the posix_spawn call; the
    // const_cast only fits posix_spawn's parameter type.
    args.push_back(const_cast<char*>(arg.c_str()));
  }
  args.push_back(nullptr);
  std::vector<char*> env;
  for (const std::string& entry : environment) {
    env.push_back(const_cast<char*>(entry.c_str()));
  }
  env.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeFds[2] = {-1, -1};
  if (outputFile.empty()) {
    // O_CLOEXEC keeps the child from inheriting either pipe end. dup2 in the child gives it a
    // standard output without that flag.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
      posix_spawn_file_actions_destroy(&actions);
      return false;
    }
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  } else {
    // The file is opened in the child as its standard output, created with owner read and write
    // and truncated, then duplicated onto standard error.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     S_IRUSR | S_IWUSR);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  const int result = posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end at once, so that read sees end of file when the child exits.
  if (pipeFds[1] >= 0) {
    close(pipeFds[1]);
  }
  if (result != 0) {
    m_pid = -1;
    if (pipeFds[0] >= 0) {
      close(pipeFds[0]);
    }
    return false;
  }
  // With an output file there is no pipe and m_output stays -1, so WaitForLine then returns false
  // at once.
  m_output = pipeFds[0];
  // This clears the status kept from any earlier child.
  m_status.reset();
  return true;
}

bool ChildProcess::WaitForLine(const std::string& line, std::chrono::milliseconds timeout) {
  return WaitForMatch([&line](const std::string& got) { return got == line; }, timeout);
}

bool ChildProcess::WaitForLineStarting(const std::string& prefix, std::chrono::milliseconds timeout) {
  return WaitForMatch([&prefix](const std::string& got) { return got.rfind(prefix, 0) == 0; }, timeout);
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Running()) {
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kReapPoll);
  }
  return m_status;
}

bool ChildProcess::WaitForMatch(const std::function<bool(const std::string&)>& matches,
                                std::chrono::milliseconds timeout) {
  if (m_output < 0) {
    return false;
  }
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    std::size_t end = 0;
    // Each whole line is removed from the buffer whether it matches or not, so a later call never
    // sees it again. Text after the last newline waits for more input.
    while ((end = m_buffered.find('\n')) != std::string::npos) {
      const std::string got = m_buffered.substr(0, end);
      m_buffered.erase(0, end + 1);
      if (matches(got)) {
        return true;
      }
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      return false;
    }
    pollfd fd{m_output, POLLIN, 0};
    // poll waits no longer than the time left. A timeout or EINTR goes back round the loop, where
    // the deadline check ends the wait.
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
      continue;  // time up (checked above) or interrupted
    }
    char chunk[256];
    const ssize_t n = read(m_output, chunk, sizeof chunk);
    // A return of 0 is end of file, meaning the child closed its output; a read error also ends
    // the wait.
    if (n <= 0) {
      return false;  // the program closed its output or ended
    }
    m_buffered.append(chunk, static_cast<std::size_t>(n));
  }
}

bool ChildProcess::Running() {
  if (m_pid < 0) {
    return false;
  }
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child runs. When the child ends, its status is kept
  // and m_pid is cleared, so it is not reaped twice.
  if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
    m_status = status;
    m_pid = -1;
    return false;
  }
  return true;
}

std::optional<int> ChildProcess::Stop(std::chrono::milliseconds grace) {
  if (m_pid >= 0) {
    kill(m_pid, SIGTERM);
    const auto deadline = Clock::now() + grace;
    int status = 0;
    pid_t reaped = 0;
    // The program needs a moment to close its ports; poll for its end within the grace time.
    while ((reaped = waitpid(m_pid, &status, WNOHANG)) == 0 && Clock::now() < deadline) {
      std::this_thread::sleep_for(kReapPoll);
    }
    // The child is still not reaped after the grace time. SIGKILL cannot be caught, so the
    // blocking waitpid that follows returns.
    if (reaped == 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, &status, 0);
    }
    m_status = status;
    m_pid = -1;
  }
  if (m_output >= 0) {
    close(m_output);
    m_output = -1;
  }
  // Without a child, this returns the status kept from an earlier reap, or empty if there was
  // none.
  return m_status;
}

std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // An empty PATH entry stands for the current directory, and the first executable match wins.
    const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

}  // namespace patchora::e2e
