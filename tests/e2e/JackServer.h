#pragma once
// A JACK server for end-to-end tests: our own on the dummy driver (no audio device, no
// realtime rights) under a name of this test process's own, so that tests run in parallel
// each with their own server. JACK_DEFAULT_SERVER names it for this process and every
// program it starts. Stopped when this goes.
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace patchora::e2e {

class JackServer {
 public:
  // Empty when a server runs; else why none could be had. `skip` is set when the machine has
  // no jackd at all (the test is skipped, not failed). `driverOptions` follow "-d dummy".
  std::string Start(bool& skip, const std::vector<std::string>& driverOptions = {});
  // SIGTERM, as a user or a session manager stops the server. (A SIGKILL would leave the
  // server's entry in JACK's machine-wide registry, which holds only a few.)
  void Stop() { m_jackd.Stop(); }
  // This server's name.
  static std::string Name();

 private:
  ChildProcess m_jackd;
};

// True when a JACK server answers.
bool JackServerRunning();

}  // namespace patchora::e2e
