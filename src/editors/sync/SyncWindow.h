#pragma once
// The window "Sync with Instrument": a file (a backup, a bank file, a library, the edit
// buffer's file) beside the instrument, slot by slot, for one memory area or the whole
// instrument. Compare reads the slots' names first (a quick scan, shown at once), then the
// slots themselves; each slot shows the name the program last knew, the instrument's and the
// file's, its state and an arrow the user turns (click, or Left, Right, Space). Apply sends
// the slots going to the instrument (one undo step; read back and sent again where they still
// differ) and writes those going to the file (atomically).
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/MessageOutput.h"
#include "core/Scheduler.h"
#include "library/SyncPlan.h"
#include "library/SyncRead.h"
#include "library/SyncTarget.h"
#include "midi/Receiver.h"
#include "midi/SendVerifier.h"
#include "model/EditModel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace patchora {

class SyncFilter;
class SyncTableModel;

// What the window needs of the program.
struct SyncLink {
  EditModel& model;
  Receiver* receiver = nullptr;  // without it the instrument cannot be read
  MessageOutput& output;         // the requests go here
  // Sends queue entries (one a slot: its blocks' messages side by side) paced as the
  // instrument takes them; `finished` runs once, with true when all went, false when the send
  // was stopped or its port lost.
  std::function<void(std::vector<ByteString> entries, std::function<void(bool sent)> finished)> sendEntries{};
  // The instrument's last known state, taken as a compare is shown: a slot's bytes, empty
  // when not known.
  std::function<SlotBase()> base{};
  // Told the slots the instrument was seen to hold in a read, and what a verified send found.
  std::function<void(const std::vector<SyncSlot>& which)> noteKnown{};
  std::function<void(const VerifyOutcome& outcome)> noteVerified{};
  QString folder{};  // where the file window starts
  // Times the silence after a request (a lost request is asked again) and the read-back of a
  // send; null: the instrument is read without repeats and sends cannot be verified.
  Scheduler* clock = nullptr;
};

// The area box's entries in order: the whole instrument, then each area.
inline constexpr const char* kWholeInstrumentText = "Whole instrument";

class SyncWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SyncWindow(SyncLink link, QWidget* parent = nullptr);
  ~SyncWindow() override;

  // Takes the file as the other side; false (the status says why) when it is no file sync
  // can use.
  bool SetTarget(const QString& path);
  // Reads the instrument and compares (the Compare button).
  void Compare();
  // Applies the chosen directions (the Apply button).
  void Apply();

  // The file window; tests replace it. Returns an empty path when cancelled.
  std::function<QString()> chooseFile;

  QTableView* table() const { return m_table; }
  SyncTableModel* model() const { return m_model; }
  QLabel* status() const { return m_status; }
  QComboBox* area() const { return m_area; }
  QPushButton* compareButton() const { return m_compare; }
  QPushButton* applyButton() const { return m_apply; }
  bool busy() const { return m_phase != Phase::Idle; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Phase { Idle, Names, Slots, Sending, Verify };

  void ChooseFile();
  std::vector<SyncSlot> ChosenSlots() const;
  void OnReadProgress();
  void OnReadDone();
  void OnSilence();
  void ArmSilence();
  void DisarmSilence();
  void ShowComparison();
  void SendToInstrument(const std::vector<SyncSlot>& which);
  void OnSent(bool sent);
  void OnVerified(const VerifyOutcome& outcome);
  void StartRead(const std::vector<SyncSlot>& which, Phase phase);
  void Finish(const QString& text);
  void SetStatus(const QString& text);
  void UpdateButtons();

  SyncLink m_link;
  std::optional<SyncTarget> m_target;
  std::unique_ptr<SlotReader> m_reader;
  Phase m_phase = Phase::Idle;
  std::vector<SyncSlot> m_compared;   // the slots of the last compare
  SlotBase m_base;                    // the last known state as that compare began
  std::vector<SyncSlot> m_verifying;  // slots sent and being read back
  std::vector<ByteString> m_sent;     // their queue entries
  std::unique_ptr<SendVerifier> m_verifier;
  int m_repeats = 0;
  QString m_wroteFile;                // what Apply wrote to the file, for the final status

  QLabel* m_file;
  QPushButton* m_choose;
  QComboBox* m_area;
  QCheckBox* m_only;
  QPushButton* m_compare;
  QPushButton* m_apply;
  QTableView* m_table;
  SyncTableModel* m_model;
  SyncFilter* m_filter;
  QLabel* m_status;
  Scheduler::TimerId m_silence = 0;
};

}  // namespace patchora
