#pragma once
// What the receiver reports after it stored a block. The GUI forwards each call to the
// windows that are open; the command line prints progress. Every call has a default that
// does nothing, so a sink implements only what it shows.
#include <string>

namespace patchora {

enum class BankGrid { Performance, Tone, Drum };

// Part tab background: drum part (channel mode byte non-zero) or tone part.
struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
inline constexpr Rgb kDrumPartTabColour{85, 69, 36};
inline constexpr Rgb kTonePartTabColour{38, 85, 49};

class ViewSink {
 public:
  virtual ~ViewSink() = default;
  virtual void ShowSystemSettings() {}
  virtual void ShowPerformanceCommon() {}
  // Part editor (part p + 1), performance editor row p, mixer column p.
  virtual void ShowPartRow(int /*part*/) {}
  virtual void SetPartTabColour(int /*part*/, Rgb /*colour*/) {}
  virtual void SetPartTabToolTip(int /*part*/, const std::string& /*text*/) {}
  virtual void ShowTone(int /*part*/) {}
  virtual void ShowDrumCommon(int /*kit*/) {}
  virtual void ShowDrumBlock(int /*kit*/, int /*block*/) {}
  // One row of a bank grid got a new name; or the whole grid's names were rewritten.
  virtual void ShowBankName(BankGrid /*grid*/, int /*row*/) {}
  virtual void RefreshBankNames(BankGrid /*grid*/) {}
  virtual void ClearStatusPanel(int /*panel*/) {}
  // Receive window: progress value and maximum, and the status line.
  virtual void ReceiveProgress(int /*value*/, int /*maximum*/) {}
  virtual void ReceiveStatus(const std::string& /*text*/) {}
  // A receive chain finished: the cancel button's caption becomes "Exit".
  virtual void ReceiveEnded() {}
  virtual void Beep() {}
};

}  // namespace patchora
