#pragma once
// Called by the receiver when a whole user bank has arrived, so that the data folder's
// copy (perfbn0.dat, tonebn0.dat, drumbn0.dat) is rewritten. The data files implement it.
namespace patchora {

enum class UserBank { Performances, Tones, DrumKits };

class BankFileWriter {
 public:
  virtual ~BankFileWriter() = default;
  // Returns false when the file could not be written.
  virtual bool WriteUserBankFile(UserBank bank) = 0;
};

}  // namespace patchora
