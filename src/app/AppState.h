#pragma once
// The state the application frame works on: the instrument image, the data folder, the
// current MIDI output and the links into the receiver. Created once by main and passed by
// reference to the windows.
#include <QString>
#include <functional>

#include "core/ByteString.h"
#include "core/Instrument.h"
#include "core/MessageOutput.h"

namespace patchora {

// Where sends go while no output port is open: nowhere.
class SilentOutput : public MessageOutput {
 public:
  void SendShortMessage(std::uint8_t, std::uint8_t, std::uint8_t) override {}
  void SendSysexBytes(const ByteString&) override {}
};

struct AppState {
  Instrument instrument;
  QString dataFolder;
  // Every DT1 the frame produces (a chosen performance's parts, a chosen tone, a drum kit)
  // goes through the receiver, which stores it and refreshes the views.
  std::function<void(const ByteString&)> dispatch;
  // Asks the instrument for one block of the temporary area or the system block.
  std::function<void(int kind, int index)> requestBufferData;
  // The keyboard player's play channel, kept in step with the selected part.
  std::function<void(int part)> setKeyboardPart;
  // Asks for a whole temporary drum kit (0-1): its five blocks follow one another.
  std::function<void(int kit)> startTemporaryDrumKit;
  // Gives a drum kit record (0-21) its preset contents when a block of it is missing.
  std::function<void(int row)> buildPresetDrumKit;

  MessageOutput& Output() { return m_output ? *m_output : m_silent; }
  void SetOutput(MessageOutput* output) { m_output = output; }

 private:
  MessageOutput* m_output = nullptr;
  SilentOutput m_silent;
};

// Request kinds of the temporary area (system block, common, part, part tone, drum block 0).
inline constexpr int kRequestSystem = 0;
inline constexpr int kRequestPerformanceCommon = 1;
inline constexpr int kRequestPart = 2;
inline constexpr int kRequestPartTone = 3;
inline constexpr int kRequestDrumKit = 4;

}  // namespace patchora
