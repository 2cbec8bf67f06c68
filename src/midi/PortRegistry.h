#pragma once
// The program's port lists, made of every backend's ports in the order the backends were
// added (hardware first, the built-in simulated instrument last). The lists are read from
// the backends at every call, so ports that appear or vanish show up at the next listing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "midi/PortBackend.h"

namespace patchora {

struct PortLocation {
  PortBackend* backend = nullptr;
  int port = 0;  // the backend's own port index
};

class PortRegistry {
 public:
  void AddBackend(std::shared_ptr<PortBackend> backend);

  // Input list: entry j is port j.
  std::vector<std::string> InputNames() const;
  // Output list: entry 0 is the system's default output, that is the first output of the
  // first backend that has one (a hardware port where there is one, else the simulated
  // instrument); entry j is port j-1. Empty when no backend has an output.
  std::vector<std::string> OutputNames() const;

  std::optional<PortLocation> LocateInput(int listIndex) const;
  std::optional<PortLocation> LocateOutput(int listIndex) const;

 private:
  std::vector<std::shared_ptr<PortBackend>> m_backends;
};

// The name of output list entry 0.
std::string DefaultOutputName(const std::string& portName);

}  // namespace patchora
