#pragma once
// A JACK server for end-to-end tests: the one already running, else our own on the dummy
// driver (no audio device, no realtime rights), stopped when this goes.
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace patchora::e2e {

class JackServer {
 public:
  // Empty when a server runs; else why none could be had. `skip` is set when the machine has
  // no jackd at all (the test is skipped, not failed). `driverOptions` follow "-d dummy".
  std::string Start(bool& skip, const std::vector<std::string>& driverOptions = {});
  void Stop() { m_jackd.Stop(); }

 private:
  ChildProcess m_jackd;
};

// True when a JACK server answers.
bool JackServerRunning();

}  // namespace patchora::e2e
