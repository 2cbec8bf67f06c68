#pragma once
// The state the application frame works on: the instrument image, the data folder, the
// current MIDI output and the links into the receiver. Created once by main and passed by
// reference to the windows.
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteString.h"
#include "core/Dumps.h"
#include "core/Instrument.h"
#include "core/MessageOutput.h"
#include "model/EditModel.h"
#include "core/Scheduler.h"
#include "library/Clipboard.h"
#include "midi/ReceiveCounters.h"
#include "midi/RequestChains.h"

namespace patchora {

class Receiver;
struct DataFileDialogs;
class TrafficLog;
struct SendVerification;

// The output everything sends through: it passes messages on to the port that is open now,
// and drops them while none is, so senders keep one reference across port changes. While a
// gate is set (a paced queue for a gesture that sends many values), messages go through the
// gate, which passes them on to Port().
class ForwardingOutput : public MessageOutput {
 public:
  void SetTarget(MessageOutput* target) { m_port.target = target; }
  MessageOutput* target() const { return m_port.target; }
  void SetGate(MessageOutput* gate) { m_gate = gate; }
  MessageOutput* gate() const { return m_gate; }
  // The open port, past any gate.
  MessageOutput& Port() { return m_port; }
  void SendShortMessage(std::uint8_t s, std::uint8_t d1, std::uint8_t d2) override {
    Next().SendShortMessage(s, d1, d2);
  }
  void SendSysexBytes(const ByteString& bytes) override { Next().SendSysexBytes(bytes); }
  // The state of the open port itself, whatever gate is set.
  bool Lost() const override { return m_port.Lost(); }
  bool Stalled() const override { return m_port.Stalled(); }
  bool Sending() const override { return m_port.Sending(); }

 private:
  struct PortOutput : MessageOutput {
    void SendShortMessage(std::uint8_t s, std::uint8_t d1, std::uint8_t d2) override {
      if (target) target->SendShortMessage(s, d1, d2);
    }
    void SendSysexBytes(const ByteString& bytes) override {
      if (target) target->SendSysexBytes(bytes);
    }
    bool Lost() const override { return target != nullptr && target->Lost(); }
    bool Stalled() const override { return target != nullptr && target->Stalled(); }
    bool Sending() const override { return target != nullptr && target->Sending(); }
    MessageOutput* target = nullptr;
  };
  MessageOutput& Next() { return m_gate != nullptr ? *m_gate : static_cast<MessageOutput&>(m_port); }

  PortOutput m_port;
  MessageOutput* m_gate = nullptr;
};

// What a window may ask of the program, in three groups. The program fills them in when it
// starts; each may be empty (a window built on its own, as in a test, then does without).

// The link to the instrument: requests, receive chains, the transfer windows and sending.
struct InstrumentLink {
  // Every DT1 from a file goes through the receiver, which validates it and stores it through
  // the model.
  std::function<void(const ByteString& message)> dispatch;
  // Asks the instrument for one block of the temporary area or the system block.
  std::function<void(BufferRequest kind, int index)> requestBufferData;
  // Asks the instrument for one block of its user memory (a whole kit for WholeDrumKit).
  std::function<void(UserRequest kind, int index, int part)> requestUserData;
  // Asks for a whole temporary drum kit (0-1): its five blocks follow one another.
  std::function<void(int kit)> startTemporaryDrumKit;
  // A receive chain without a window.
  std::function<void(TransferKind kind)> startReceive;
  // The receive or transmit window with a kind of transfer ticked.
  std::function<void(TransferKind kind)> openReceiveWindow;
  std::function<void(TransferKind kind)> openTransmitWindow;
  // Runs the receive window modally for all buffer data, started at once; returns when it
  // has closed.
  std::function<void()> receiveAllBuffer;
  // Prepared messages through the simple send window.
  std::function<void(const std::vector<ByteString>& messages)> sendMessages;
  // The receiver every message from the instrument goes through (for a window that reads
  // slots itself); null in a window built on its own.
  Receiver* receiver = nullptr;
};

// The data folder's files and the file dialogs.
struct FileActions {
  // The load or save window with one of its five choices ticked.
  std::function<void(bool save, int choice)> openDataFileWindow;
  // The load or save file dialog of one data file kind, by its extension ("rdk").
  std::function<void(bool save, std::string_view extension)> runDataFileDialog;
  // Turns the delivery of the instrument's input on or off (off while a file dialog is open).
  std::function<void(bool enabled)> setInputDelivery;
  // Writes one user record (a performance, tone or drum kit of the user memory) into its bank
  // file in the data folder.
  std::function<bool(UserLocationKind kind, int index)> writeUserRecord;
  // Gives a drum kit record (0-21) its preset contents when a block of it is missing.
  std::function<void(int row)> buildPresetDrumKit;
  // The patch-name script path of the settings file, and remembering a new one.
  std::function<QString()> scriptPath;
  std::function<void(const QString& path)> setScriptPath;
  // The session journal: contents kept under a name (an unsaved library) and written within a
  // second of each touch; keeping an empty giver lets the name go. Unset without a journal.
  std::function<void(const std::string& name, std::function<ByteString()> contents)> keepInJournal;
  std::function<void(const std::string& name)> touchJournal;
  // Contents taken back from the journal of a run that did not end, by name, until the window
  // they belong to takes them.
  std::map<std::string, ByteString> restoredFromJournal;
};

// The computer-keyboard player.
struct KeyboardLink {
  // The play channel, kept in step with the selected part.
  std::function<void(int part)> setKeyboardPart;
  // The play part (0-15) and velocity; the drum pads and key grids play their notes with
  // them. Without them: part = the current part, velocity 100.
  std::function<int()> keyboardPart;
  std::function<int()> noteVelocity;
};

// What the main window offers the other windows: its status bar, and the answers the user
// keeps in the settings file.
struct FrameLink {
  // A short message in the main window's status bar.
  std::function<void(const QString& text)> showStatus;
  // Whether a write to a user location asks before it replaces a named record, and keeping
  // a new answer. Without them (a window built on its own) a write asks nothing.
  std::function<bool()> askBeforeReplacing;
  std::function<void(bool ask)> setAskBeforeReplacing;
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
  InstrumentLink link;
  FileActions files;
  KeyboardLink keyboard;
  FrameLink frame;
  // The program's clock (a grid click waits on it for a possible double click); may be null.
  Scheduler* clock = nullptr;
  // How the send windows verify what they sent (read back); may be null (not verified).
  const SendVerification* verification = nullptr;
  // The file dialogs' folders and input suspension; may be null.
  DataFileDialogs* fileDialogs = nullptr;
  // The program's own clipboard, kept for the whole run.
  Clipboard clipboard;
  // Every message the program sends and takes from the instrument's input, for the MIDI
  // monitor; may be null.
  TrafficLog* traffic = nullptr;

  MessageOutput& Output() { return m_output; }
  void SetOutput(MessageOutput* output) { m_output.SetTarget(output); }
  // Sends everything through `gate` (null: straight to the port) until told otherwise; the gate
  // writes to PortOutput().
  void SetOutputGate(MessageOutput* gate) { m_output.SetGate(gate); }
  MessageOutput& PortOutput() { return m_output.Port(); }
};

}  // namespace patchora
