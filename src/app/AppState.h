#pragma once
// The state the application frame works on: the instrument image, the data folder, the
// current MIDI output and the links into the receiver. Created once by main and passed by
// reference to the windows.
#include <QString>
#include <functional>
#include <string_view>

#include "core/ByteString.h"
#include "core/Dumps.h"
#include "core/Instrument.h"
#include "core/MessageOutput.h"
#include "model/EditModel.h"
#include "core/Scheduler.h"
#include "library/Clipboard.h"

namespace patchora {

struct DataFileDialogs;

// The output everything sends through: it passes messages on to the port that is open now,
// and drops them while none is, so senders keep one reference across port changes.
class ForwardingOutput : public MessageOutput {
 public:
  void SetTarget(MessageOutput* target) { m_target = target; }
  MessageOutput* target() const { return m_target; }
  void SendShortMessage(std::uint8_t s, std::uint8_t d1, std::uint8_t d2) override {
    if (m_target) m_target->SendShortMessage(s, d1, d2);
  }
  void SendSysexBytes(const ByteString& bytes) override {
    if (m_target) m_target->SendSysexBytes(bytes);
  }

 private:
  MessageOutput* m_target = nullptr;
};

struct AppState {
 private:
  ForwardingOutput m_output;  // first: the model sends through it
  Instrument m_instrument;    // written only through the model

 public:
  // The one write path of the image: every edit, stored block and selection goes through it.
  EditModel model{m_instrument, m_output};
  // The image as windows and the frame see it: read-only; every change goes through `model`.
  const Instrument& image() const { return m_instrument; }
  QString dataFolder;
  // Every DT1 from a file goes through the receiver, which validates it and stores it through
  // the model.
  std::function<void(const ByteString&)> dispatch;
  // Asks the instrument for one block of the temporary area or the system block.
  std::function<void(int kind, int index)> requestBufferData;
  // The keyboard player's play channel, kept in step with the selected part.
  std::function<void(int part)> setKeyboardPart;
  // Asks for a whole temporary drum kit (0-1): its five blocks follow one another.
  std::function<void(int kit)> startTemporaryDrumKit;
  // Gives a drum kit record (0-21) its preset contents when a block of it is missing.
  std::function<void(int row)> buildPresetDrumKit;
  // The receive or transmit window with a kind of transfer ticked (the numbers of
  // TransferKind), and the load or save window with a file choice ticked.
  std::function<void(int kind)> openReceiveWindow;
  std::function<void(int kind)> openTransmitWindow;
  std::function<void(bool save, int choice)> openDataFileWindow;
  // The keyboard player's play part (0-15) and velocity; the drum pads and key grids play
  // their notes with them. May be empty (then part = the current part, velocity 100).
  std::function<int()> keyboardPart;
  std::function<int()> noteVelocity;
  // The load or save file dialog of one data file kind, by its extension ("rdk").
  std::function<void(bool save, std::string_view extension)> runDataFileDialog;
  // Turns the delivery of the instrument's input on or off (off while a file dialog is open).
  std::function<void(bool enabled)> setInputDelivery;
  // The program's clock (a grid click waits on it for a possible double click); may be null.
  Scheduler* clock = nullptr;
  // The file dialogs' folders and input suspension; may be null.
  DataFileDialogs* fileDialogs = nullptr;
  // The patch-name script path of the settings file, and remembering a new one; may be empty.
  std::function<QString()> scriptPath;
  std::function<void(const QString& path)> setScriptPath;
  // The program's own clipboard, kept for the whole run.
  Clipboard clipboard;
  // Runs the receive window modally for all buffer data, started at once; returns when it
  // has closed.
  std::function<void()> receiveAllBuffer;
  // Writes one user record (a performance, tone or drum kit of the user memory) into its bank
  // file in the data folder.
  std::function<bool(UserLocationKind kind, int index)> writeUserRecord;

  MessageOutput& Output() { return m_output; }
  void SetOutput(MessageOutput* output) { m_output.SetTarget(output); }
};

// Request kinds of the temporary area (system block, common, part, part tone, drum block 0).
inline constexpr int kRequestSystem = 0;
inline constexpr int kRequestPerformanceCommon = 1;
inline constexpr int kRequestPart = 2;
inline constexpr int kRequestPartTone = 3;
inline constexpr int kRequestDrumKit = 4;

}  // namespace patchora
