#pragma once
// Shared helpers of the data file tests: a scratch folder, a dispatcher that stores sound DT1
// messages where their address says, and an instrument image with every block filled.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/BlockSizes.h"
#include "core/Instrument.h"
#include "core/Names.h"
#include "core/SysexAddress.h"
#include "core/SysexCodec.h"
#include "files/DataFiles.h"

namespace patchora::testing {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device random;
    m_path = std::filesystem::temp_directory_path() / ("patchora-files-test-" + std::to_string(random()));
    std::filesystem::create_directories(m_path);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return m_path; }
  std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

 private:
  std::filesystem::path m_path;
};

inline void WriteBytes(const std::filesystem::path& path, const ByteString& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline ByteString ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return ByteString((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Stores what a sound DT1 carries, as the program's receiver does.
inline SysexDispatch StoringDispatch(Instrument& inst) {
  return [&inst](std::span<const std::uint8_t> message) {
    const Dt1Message dt1 = ParseDt1(message);
    if (!dt1.ok()) return;
    if (dt1.location.offset == 0 && dt1.data.size() == BlockSize(dt1.location.block)) {
      StoreBlock(inst, dt1.location.block, dt1.data);
    } else {
      StoreBytes(inst, dt1.location, dt1.data);
    }
  };
}

// A block of the given size whose bytes depend on `seed`, the block and the offset, with a
// readable name where the kind has one.
inline ByteString PatternBlock(const BlockRef& ref, int seed) {
  ByteString data(BlockSize(ref));
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<std::uint8_t>((seed * 31 + static_cast<int>(ref.kind) * 13 + ref.index * 7 + ref.sub * 5 +
                                         static_cast<int>(i)) & 0x7F);
  const std::string name = "N" + std::to_string(seed) + "-" + std::to_string(ref.index) + "-" + std::to_string(ref.sub);
  switch (ref.kind) {
    case BlockKind::PerformanceCommon:
    case BlockKind::UserPerformanceCommon: SetName(data, kPerformanceNameOffset, name); break;
    case BlockKind::PartTone:
    case BlockKind::UserTone: SetName(data, kToneNameOffset, name); break;
    case BlockKind::TempDrumBlock:
    case BlockKind::UserDrumBlock:
      if (ref.sub == 0) SetName(data, kDrumNameOffset, name);
      break;
    default: break;
  }
  return data;
}

// Fills every block of the address map.
inline void FillInstrument(Instrument& inst, int seed) {
  auto put = [&](BlockRef ref) { StoreBlock(inst, ref, PatternBlock(ref, seed)); };
  put({BlockKind::System, 0, 0});
  put({BlockKind::PerformanceCommon, 0, 0});
  for (int p = 0; p < kPartCount; ++p) {
    put({BlockKind::Part, p, 0});
    put({BlockKind::PartTone, p, 0});
  }
  for (int k = 0; k < kTemporaryDrumKits; ++k)
    for (int b = 0; b < kDrumBlocksPerKit; ++b) {
      put({BlockKind::TempDrumBlock, k, b});
      put({BlockKind::UserDrumBlock, k, b});
    }
  for (int n = 0; n < kBankSize; ++n) {
    put({BlockKind::UserPerformanceCommon, n, 0});
    for (int p = 0; p < kPartCount; ++p) put({BlockKind::UserPart, n, p});
    put({BlockKind::UserTone, n, 0});
  }
}

}  // namespace patchora::testing
