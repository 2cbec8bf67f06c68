/*
 * Builds the combined port lists by appending each backend's names in the order the backends were
 * added. It also maps a combined-list index back to a backend and that backend's own port index.
 * To do this it walks the backends and subtracts each one's count. The output list is prefixed
 * with a default entry naming the first port, so output indices are shifted by one before
 * locating.
 */
#include "midi/PortRegistry.h"

#include <utility>

namespace patchora {
namespace {

using NameLister = std::vector<std::string> (PortBackend::*)();

// A pointer to member lets one helper list either inputs or outputs.
std::vector<std::string> AllNames(const std::vector<std::shared_ptr<PortBackend>>& backends, NameLister lister) {
  std::vector<std::string> names;
  for (const auto& backend : backends) {
    for (std::string& name : ((*backend).*lister)()) {
      names.push_back(std::move(name));
    }
  }
  return names;
}

std::optional<PortLocation> Locate(const std::vector<std::shared_ptr<PortBackend>>& backends, NameLister lister,
                                   int index) {
  if (index < 0) {
    return std::nullopt;
  }
  for (const auto& backend : backends) {
    // Each backend's list is fetched again here. For example, with backends of 2 and 3 ports,
    // index 3 is not below 2 and becomes 1, so the result is port 1 of the second backend.
    const int count = static_cast<int>(((*backend).*lister)().size());
    if (index < count) {
      return PortLocation{backend.get(), index};
    }
    index -= count;
  }
  // An index past the last backend's ports, or any index when there are no backends, finds
  // nothing.
  return std::nullopt;
}

}  // namespace

void PortRegistry::AddBackend(std::shared_ptr<PortBackend> backend) {
  // A null backend is skipped, so every stored backend can be dereferenced.
  if (backend) {
    m_backends.push_back(std::move(backend));
  }
}

std::vector<std::string> PortRegistry::InputNames() const {
  return AllNames(m_backends, &PortBackend::InputNames);
}

std::vector<std::string> PortRegistry::OutputNames() const {
  std::vector<std::string> ports = AllNames(m_backends, &PortBackend::OutputNames);
  // With no outputs there is no default entry either, so every index fails to locate.
  if (ports.empty()) {
    return ports;
  }
  std::vector<std::string> names;
  names.reserve(ports.size() + 1);
  names.push_back(DefaultOutputName(ports.front()));
  names.insert(names.end(), ports.begin(), ports.end());
  return names;
}

std::optional<PortLocation> PortRegistry::LocateInput(int listIndex) const {
  return Locate(m_backends, &PortBackend::InputNames, listIndex);
}

std::optional<PortLocation> PortRegistry::LocateOutput(int listIndex) const {
  // Entry 0 and entry 1 both name the first port.
  return Locate(m_backends, &PortBackend::OutputNames, listIndex == 0 ? 0 : listIndex - 1);
}

std::string DefaultOutputName(const std::string& portName) { return "Default output (" + portName + ")"; }

}  // namespace patchora
