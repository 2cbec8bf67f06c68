#include "JackServer.h"

#include <jack/jack.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

namespace patchora::e2e {

namespace {
using namespace std::chrono_literals;
constexpr auto kStartTimeout = 5s;
constexpr auto kServerPoll = 50ms;
constexpr int kClientTimeoutMs = 10'000;

void Quiet(const char*) {}
}  // namespace

bool JackServerRunning() {
  jack_set_error_function(&Quiet);
  jack_set_info_function(&Quiet);
  jack_status_t status{};
  jack_client_t* client = jack_client_open("patchora-e2e-probe", JackNoStartServer, &status);
  if (client == nullptr) return false;
  jack_client_close(client);
  return true;
}

std::string JackServer::Name() { return "patchora-test-" + std::to_string(getpid()); }

std::string JackServer::Start(bool& skip, const std::vector<std::string>& driverOptions) {
  skip = false;
  setenv("JACK_DEFAULT_SERVER", Name().c_str(), 1);
  const std::string jackd = FindOnPath("jackd");
  if (jackd.empty()) {
    skip = true;
    return "jackd is not installed; this test needs a JACK server (package jackd2)";
  }
  if (JackServerRunning()) return {};
  const std::string log = testing::TempDir() + Name() + "-jackd.log";
  // Synchronous mode with a long client time-out: on a busy machine a client without
  // realtime rights may miss its cycle by far. The server then waits for it, so its MIDI is
  // late but never dropped, and it is not thrown out as dead. (The dummy driver has no audio
  // device to keep in time, so a late cycle costs nothing.)
  std::vector<std::string> argv{jackd, "-n", Name(), "-r", "-S", "-t", std::to_string(kClientTimeoutMs), "-d", "dummy"};
  argv.insert(argv.end(), driverOptions.begin(), driverOptions.end());
  if (!m_jackd.Start(argv, {"JACK_NO_AUDIO_RESERVATION=1"}, log)) return "jackd could not be started";
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (!JackServerRunning()) {
    if (!m_jackd.Running()) return "jackd ended at once; see " + log;
    if (std::chrono::steady_clock::now() > deadline) return "jackd did not come up; see " + log;
    std::this_thread::sleep_for(kServerPoll);
  }
  return {};
}

}  // namespace patchora::e2e
