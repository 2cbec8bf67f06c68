#pragma once
// The "MIDI Monitor" window: the program's MIDI traffic as a live table (time, port,
// direction, the message decoded to its block, parameter and value as the editors show them,
// its bytes and whether it is sound), each answer linked to its request with the time it
// took. Filters by direction, kind and text, clock and active sensing hidden unless asked
// for; Pause, Clear and Mark; the shown rows saved as text or SysEx; a send box that takes
// hex bytes or a line such as "Tone U:012 Cutoff Frequency = +10". The window reads the
// traffic log a few times a second and never holds up a transfer.
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "core/ByteString.h"
#include "midi/decode/MonitorFeed.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace patchora {

struct Instrument;
class MonitorTableModel;

struct MonitorLinks {
  const Instrument* image = nullptr;  // names sounds and effect types; may be null
  // Sends one message through the program's output, as every edit goes; unset: the send box
  // is greyed.
  std::function<void(const ByteString& message)> send;
  std::function<std::uint8_t()> deviceId;
  // The save dialog; returns the chosen path, empty when cancelled.
  std::function<QString(QWidget* parent, const QString& proposed)> askSavePath;
};

class MonitorWindow : public QWidget {
  Q_OBJECT
 public:
  // Without a log (a window built on its own) the window keeps one of its own.
  MonitorWindow(TrafficLog* log, MonitorLinks links, QWidget* parent = nullptr);
  ~MonitorWindow() override;
  QSize sizeHint() const override;

  // Takes what the log holds that is new (the timer calls it while the window is shown).
  void TakeNew();

  QTableView* table() const { return m_table; }
  QLineEdit* filterText() const { return m_filterText; }
  QComboBox* direction() const { return m_direction; }
  QComboBox* kind() const { return m_kind; }
  QCheckBox* realTime() const { return m_realTime; }
  QPushButton* pauseButton() const { return m_pause; }
  QPushButton* clearButton() const { return m_clear; }
  QPushButton* markButton() const { return m_mark; }
  QPushButton* saveButton() const { return m_save; }
  QLineEdit* sendLine() const { return m_sendLine; }
  QPushButton* sendButton() const { return m_sendButton; }
  QLabel* status() const { return m_status; }
  QPlainTextEdit* details() const { return m_details; }
  const MonitorFeed& feed() const { return m_feed; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void FilterChanged();
  void ShowDetails();
  void Save();
  void Send();
  void UpdateStatus(const QString& said = {});

  std::unique_ptr<TrafficLog> m_ownLog;
  TrafficLog& m_log;
  MonitorLinks m_links;
  MonitorFeed m_feed;
  MonitorTableModel* m_model;
  QTimer* m_timer;
  QComboBox* m_direction;
  QComboBox* m_kind;
  QLineEdit* m_filterText;
  QCheckBox* m_realTime;
  QPushButton* m_pause;
  QPushButton* m_clear;
  QPushButton* m_mark;
  QPushButton* m_save;
  QTableView* m_table;
  QPlainTextEdit* m_details;
  QLineEdit* m_sendLine;
  QPushButton* m_sendButton;
  QLabel* m_status;
  int m_marks = 0;
};

}  // namespace patchora
