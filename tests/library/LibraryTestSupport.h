#pragma once
// Snapshots for the library tests: the rbf image of a filled edit buffer with a chosen
// performance name.
#include <string>

#include "core/Instrument.h"
#include "core/Names.h"
#include "files/DataFiles.h"
#include "files/FilesTestSupport.h"

namespace patchora::testing {

inline ByteString Snapshot(const std::string& name, int seed = 1) {
  Instrument inst;
  FillInstrument(inst, seed);
  SetName(inst.Buffer.PerformanceCommon, kPerformanceNameOffset, name);
  return BuildFileImage(inst, "rbf");
}

}  // namespace patchora::testing
