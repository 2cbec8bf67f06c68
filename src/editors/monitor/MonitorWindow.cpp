/*
 * Builds the monitor's widgets, wires them together and moves traffic from a TrafficLog into a
 * MonitorFeed, which MonitorTableModel filters for the table view. A timer runs only while the
 * window is shown and calls TakeNew. TakeNew asks the log for the entries after the feed's last
 * sequence, adds them to the feed and tells the model to catch up. While Pause is checked, TakeNew
 * returns at once, so nothing reaches the feed until the user resumes. The filter controls rebuild
 * a MonitorFilter for the model, the selected row fills the details pane, Save and Send work on
 * the shown rows and the send line, and each step ends by rewriting the status line.
 */
#include "editors/monitor/MonitorWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Instrument.h"
#include "editors/monitor/MonitorTableModel.h"
#include "files/AtomicFile.h"
#include "midi/decode/SendLine.h"
#include "params/BlockDescription.h"
#include "params/ParameterMap.h"

namespace patchora {

namespace {

// How often the shown window takes the new traffic: often enough to look live, seldom
// enough that a bulk dump is drawn in a few batches.
constexpr int kPollMilliseconds = 100;

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

MonitorWindow::MonitorWindow(TrafficLog* log, MonitorLinks links, QWidget* parent)
    : QWidget(parent),
      m_ownLog(log == nullptr ? std::make_unique<TrafficLog>() : nullptr),
      m_log(log != nullptr ? *log : *m_ownLog),
      m_links(std::move(links)),
      m_feed(m_links.image),
      m_model(new MonitorTableModel(m_feed, this)),
      m_timer(new QTimer(this)),
      m_direction(new QComboBox(this)),
      m_kind(new QComboBox(this)),
      m_filterText(new QLineEdit(this)),
      m_realTime(new QCheckBox(QStringLiteral("Show &Clock and Active Sensing"), this)),
      m_pause(new QPushButton(QStringLiteral("&Pause"), this)),
      m_clear(new QPushButton(QStringLiteral("C&lear"), this)),
      m_mark(new QPushButton(QStringLiteral("&Mark"), this)),
      m_save(new QPushButton(QStringLiteral("&Save..."), this)),
      m_table(new QTableView(this)),
      m_details(new QPlainTextEdit(this)),
      m_sendLine(new QLineEdit(this)),
      m_sendButton(new QPushButton(QStringLiteral("Sen&d"), this)),
      m_status(new QLabel(this)) {
  setObjectName(QStringLiteral("midiMonitor"));
  setWindowTitle(QStringLiteral("MIDI Monitor"));
  // FilterChanged reads these indices: 0 keeps both directions, 1 drops Out, and 2 drops In.
  m_direction->addItems({QStringLiteral("In and Out"), QStringLiteral("In"), QStringLiteral("Out")});
  m_direction->setAccessibleName(QStringLiteral("Direction"));
  // FilterChanged casts the combo's index straight to MonitorKind, so this order has to follow
  // that enum's values.
  m_kind->addItems({QStringLiteral("All Messages"), QStringLiteral("DT1"), QStringLiteral("RQ1"),
                    QStringLiteral("Channel"), QStringLiteral("Other")});
  m_kind->setAccessibleName(QStringLiteral("Kind"));
  m_filterText->setPlaceholderText(QStringLiteral("Block, parameter or text"));
  m_filterText->setAccessibleName(QStringLiteral("Filter"));
  m_filterText->setClearButtonEnabled(true);
  // Checkable, so TakeNew and UpdateStatus can read the paused state from isChecked.
  m_pause->setCheckable(true);
  m_table->setModel(m_model);
  m_table->setObjectName(QStringLiteral("monitorTable"));
  m_table->setAccessibleName(QStringLiteral("MIDI traffic"));
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setWordWrap(false);
  // The decoded message takes the room the other columns leave; they take what their texts need.
  QHeaderView* header = m_table->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setSectionResizeMode(MonitorTableModel::Message, QHeaderView::Stretch);
  const QFontMetrics metrics(m_table->font());
  // Each column gets the width of its widest sample text plus three average characters. For
  // example, if the sample is 56 px wide and a character averages 7 px, the column is 56 + 21 = 77
  // px.
  const auto room = [&](int column, const QString& sample) {
    header->resizeSection(column, metrics.horizontalAdvance(sample) + 3 * metrics.averageCharWidth());
  };
  room(MonitorTableModel::Time, QStringLiteral("0000.000"));
  room(MonitorTableModel::Port, QStringLiteral("Simulated"));
  room(MonitorTableModel::Direction, QStringLiteral("Direction"));
  room(MonitorTableModel::Bytes, QStringLiteral("F0 41 10 00 3C"));
  room(MonitorTableModel::Check, QStringLiteral("bad checksum"));
  room(MonitorTableModel::Answer, QStringLiteral("#00000 after 00.0 ms"));
  m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  m_details->setReadOnly(true);
  m_details->setObjectName(QStringLiteral("monitorDetails"));
  m_details->setAccessibleName(QStringLiteral("Message details"));
  m_details->setPlaceholderText(QStringLiteral("Choose a message to see all its bytes and, for a block, every parameter."));
  m_sendLine->setPlaceholderText(QStringLiteral("F0 41 10 00 3C 12 ... F7, request Tone U:012, or Tone U:012 Cutoff Frequency = 10"));
  m_sendLine->setAccessibleName(QStringLiteral("Message to send"));
  // Without a send link, the send box and its button stay disabled, and Send returns early as
  // well.
  m_sendButton->setEnabled(static_cast<bool>(m_links.send));
  m_sendLine->setEnabled(static_cast<bool>(m_links.send));
  m_status->setObjectName(QStringLiteral("monitorStatus"));
  m_status->setWordWrap(true);

  // Setting a buddy makes the label's & letter move the focus to the control beside it.
  auto* directionLabel = new QLabel(QStringLiteral("&Direction:"), this);
  directionLabel->setBuddy(m_direction);
  auto* kindLabel = new QLabel(QStringLiteral("&Kind:"), this);
  kindLabel->setBuddy(m_kind);
  auto* filterLabel = new QLabel(QStringLiteral("&Filter:"), this);
  filterLabel->setBuddy(m_filterText);
  auto* filters = new QHBoxLayout;
  filters->addWidget(directionLabel);
  filters->addWidget(m_direction);
  filters->addWidget(kindLabel);
  filters->addWidget(m_kind);
  filters->addWidget(filterLabel);
  filters->addWidget(m_filterText, 1);
  filters->addWidget(m_realTime);
  auto* actions = new QHBoxLayout;
  actions->addWidget(m_pause);
  actions->addWidget(m_clear);
  actions->addWidget(m_mark);
  actions->addWidget(m_save);
  actions->addStretch(1);
  auto* sendLabel = new QLabel(QStringLiteral("S&end:"), this);
  sendLabel->setBuddy(m_sendLine);
  auto* send = new QHBoxLayout;
  send->addWidget(sendLabel);
  send->addWidget(m_sendLine, 1);
  send->addWidget(m_sendButton);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(m_table);
  split->addWidget(m_details);
  // The table gets three parts of the splitter's height for every one part the details pane gets.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  auto* column = new QVBoxLayout(this);
  column->addLayout(filters);
  column->addLayout(actions);
  column->addWidget(split, 1);
  column->addLayout(send);
  column->addWidget(m_status);

  // Any of the four filter controls rebuilds the whole filter from the current state of all four.
  connect(m_direction, &QComboBox::currentIndexChanged, this, &MonitorWindow::FilterChanged);
  connect(m_kind, &QComboBox::currentIndexChanged, this, &MonitorWindow::FilterChanged);
  connect(m_filterText, &QLineEdit::textChanged, this, &MonitorWindow::FilterChanged);
  connect(m_realTime, &QCheckBox::toggled, this, &MonitorWindow::FilterChanged);
  connect(m_pause, &QPushButton::toggled, this, [this](bool paused) {
    m_pause->setText(paused ? QStringLiteral("&Resume") : QStringLiteral("&Pause"));
    // Resuming pulls in everything that piled up in the log at once, without waiting for the next
    // tick.
    if (!paused) TakeNew();
    UpdateStatus();
  });
  connect(m_clear, &QPushButton::clicked, this, [this] {
    // Only the feed's rows are dropped. FeedChanged then lets the model remove the rows it showed,
    // and the details pane is cleared because its row is gone.
    m_feed.Clear();
    m_model->FeedChanged();
    m_details->clear();
    UpdateStatus();
  });
  connect(m_mark, &QPushButton::clicked, this, [this] {
    // The traffic so far is taken in first, so the mark lands after it in the feed.
    TakeNew();
    const std::uint64_t newest = m_log.Newest();
    // Since returns the entries after the given sequence, so this fetches just the newest entry
    // and borrows its time. For example, a newest of 57 gives Since(56), which holds entry 57. An
    // empty log gives a time of zero.
    const auto entries = m_log.Since(newest > 0 ? newest - 1 : 0);
    const auto time = entries.empty() ? std::chrono::microseconds{0} : entries.back().time;
    // Marks are numbered from 1 within this window and carry the wall-clock time.
    m_feed.AddMark(time, "Mark " + std::to_string(++m_marks) + " " +
                             QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")).toStdString());
    m_model->FeedChanged();
    m_table->scrollToBottom();
  });
  connect(m_save, &QPushButton::clicked, this, &MonitorWindow::Save);
  connect(m_sendButton, &QPushButton::clicked, this, &MonitorWindow::Send);
  connect(m_sendLine, &QLineEdit::returnPressed, this, &MonitorWindow::Send);
  // Moving the current row, by mouse or keys, refreshes the details pane.
  connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &MonitorWindow::ShowDetails);
  connect(m_timer, &QTimer::timeout, this, &MonitorWindow::TakeNew);
  m_timer->setInterval(kPollMilliseconds);
  // Fills the table once at construction; the timer itself only starts in showEvent.
  TakeNew();
}

MonitorWindow::~MonitorWindow() = default;

QSize MonitorWindow::sizeHint() const {
  // Wide enough for a decoded parameter line beside the other columns.
  const int em = fontMetrics().averageCharWidth();
  // For example, with an average character of 7 px and a line height of 16 px, the hint is 1120 by
  // 640.
  return {160 * em, 40 * fontMetrics().height()};
}

void MonitorWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The timer was stopped while hidden, so the backlog is taken at once before the first tick.
  TakeNew();
  m_timer->start();
}

void MonitorWindow::hideEvent(QHideEvent* event) {
  // Stopping the timer means a hidden window does no polling.
  m_timer->stop();
  QWidget::hideEvent(event);
}

void MonitorWindow::TakeNew() {
  if (m_pause->isChecked()) return;
  // The feed's last sequence tells the log where the previous call stopped.
  const auto entries = m_log.Since(m_feed.LastSequence());
  if (entries.empty()) return;
  // Follow the newest row only when the user is already looking at the end.
  const bool atEnd = m_table->currentIndex().row() < 0 || m_table->currentIndex().row() == m_model->rowCount() - 1;
  m_feed.Add(entries);
  m_model->FeedChanged();
  if (atEnd) m_table->scrollToBottom();
  UpdateStatus();
}

void MonitorWindow::FilterChanged() {
  MonitorFilter filter;
  // Index 0 leaves both flags set, index 1 clears out, and index 2 clears in.
  filter.in = m_direction->currentIndex() != 2;
  filter.out = m_direction->currentIndex() != 1;
  filter.kind = static_cast<MonitorKind>(m_kind->currentIndex());
  filter.text = m_filterText->text().toStdString();
  filter.realTime = m_realTime->isChecked();
  m_model->SetFilter(filter);
  UpdateStatus();
}

void MonitorWindow::ShowDetails() {
  // RowAt returns null for row -1 or any row outside the table, and then the pane is emptied.
  const MonitorRow* row = m_model->RowAt(m_table->currentIndex().row());
  if (row == nullptr) {
    m_details->clear();
    return;
  }
  QString text = Text(row->line) + QLatin1Char('\n') + Text(MonitorHex(row->bytes));
  // The latency count is divided by 1000 and printed with one decimal. For example, a count of
  // 12345 reads "after 12.3 ms".
  if (row->answers && row->latency)
    text += QStringLiteral("\nAnswers request #%1 after %2 ms")
                .arg(*row->answers)
                .arg(static_cast<double>(row->latency->count()) / 1000.0, 0, 'f', 1);
  // A whole block unfolds into its parameters, as the editors show them.
  const DecodedMessage& d = row->decoded;
  // Only a DT1 that carries a whole sound block, starting at offset 0 and exactly BlockSize long,
  // is unfolded.
  if (d.kind == DecodedKind::Dt1 && d.sound() && d.block && d.offset == 0 && d.length == BlockSize(*d.block)) {
    // The block's data is the bytes between the first ten bytes of the message and its last two.
    const ByteString data(row->bytes.begin() + 10, row->bytes.end() - 2);
    const MapKind kind = MapKindOf(*d.block);
    // With an instrument image the description can use it; without one, DescribeBlock runs on the
    // bytes alone.
    const auto lines = m_links.image ? DescribeBlock(kind, data, *m_links.image) : DescribeBlock(kind, data);
    for (const auto& line : lines) text += QLatin1Char('\n') + Text(line.label) + QStringLiteral(": ") + Text(line.text);
  }
  m_details->setPlainText(text);
}

void MonitorWindow::Save() {
  // Without a save dialog link, Save does nothing; an empty path means the user cancelled.
  if (!m_links.askSavePath) return;
  const QString path = m_links.askSavePath(this, QStringLiteral("MIDI Monitor.txt"));
  if (path.isEmpty()) return;
  // Only the rows that pass the current filter are saved.
  const auto rows = m_model->ShownRows();
  ByteString bytes;
  // A name ending in .syx, in any case, gets the messages' SysEx bytes; any other name gets the
  // text form.
  if (path.endsWith(QStringLiteral(".syx"), Qt::CaseInsensitive)) {
    bytes = MonitorSysex(rows);
  } else {
    const std::string text = MonitorText(rows);
    bytes.assign(text.begin(), text.end());
  }
  // The status reports the row count on success, or only the path on failure.
  const bool written = WriteFileAtomically(std::filesystem::path(path.toStdString()), bytes);
  UpdateStatus(written ? QStringLiteral("%1 messages saved to %2").arg(rows.size()).arg(path)
                       : QStringLiteral("%1 could not be written").arg(path));
}

void MonitorWindow::Send() {
  if (!m_links.send) return;
  // The device id comes from the link when one is set, else kDefaultDeviceId; ReadSendLine uses it
  // for lines that are not raw bytes.
  const std::uint8_t device = m_links.deviceId ? m_links.deviceId() : kDefaultDeviceId;
  const SendLine line = ReadSendLine(m_sendLine->text().toStdString(), device, m_links.image);
  // An empty message means the line could not be read, and line.error says why.
  if (line.message.empty()) {
    UpdateStatus(QStringLiteral("Not sent: ") + Text(line.error));
    return;
  }
  m_links.send(line.message);
  UpdateStatus(line.notice.empty() ? QStringLiteral("Sent.") : QStringLiteral("Sent; ") + Text(line.notice) + QLatin1Char('.'));
  // Pulls in whatever the send put in the log without waiting for the timer.
  TakeNew();
}

void MonitorWindow::UpdateStatus(const QString& said) {
  // Shows the filtered row count out of the feed's rows, with the log's capacity formatted with
  // the locale's digit grouping. A message passed in comes first, followed by two spaces.
  QString text = QStringLiteral("%1 of %2 messages shown (the newest %3 are kept)")
                     .arg(m_model->rowCount())
                     .arg(m_feed.Rows().size())
                     .arg(QLocale().toString(static_cast<qulonglong>(m_log.Capacity())));
  if (m_pause->isChecked()) text += QStringLiteral("; paused");
  if (!said.isEmpty()) text = said + QStringLiteral("  ") + text;
  m_status->setText(text);
}

}  // namespace patchora
