/*
 * Drives the sync window through a fixed run of phases. Compare reads the chosen slots' names and
 * then the slots themselves through a SlotReader. Apply writes the slots turned toward the file,
 * then sends those turned toward the instrument and reads them back through a SendVerifier.
 * m_phase gates every step: each callback checks it before acting, and busy() follows it. Finish
 * returns the window to Idle, and so does a completed slot read. A silence timer on the link's
 * clock guards each read request, and the reader's and verifier's end handlers are deferred to the
 * event loop.
 */
#include "editors/sync/SyncWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/SysexCodec.h"
#include "editors/sync/SyncTableModel.h"

namespace patchora {

namespace {

// 1.5 seconds in Micros; each answer restarts it, so it bounds the gap between answers, not the
// length of the whole read.
constexpr Micros kSilence{1'500'000};  // a request or its answer is taken as lost after this
// With 3, a request goes out at most four times in all (the first try and three repeats) before
// the compare stops.
constexpr int kRepeats = 3;           // and asked again this many times
// The undo step's name for the file's slots that Apply takes into the image.
constexpr const char* kUndoName = "Sync with Instrument";

// Joins the count and the fitting word: Plural(1, "slot", "slots") gives "1 slot" and Plural(3,
// ...) gives "3 slots"; zero takes the plural.
QString Plural(std::size_t n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

// The slots' texts joined with commas, for the status after a stopped send; an empty list gives an
// empty string.
QString SlotList(const std::vector<SyncSlot>& which) {
  QStringList texts;
  for (const SyncSlot& slot : which) texts << QString::fromStdString(SlotText(slot));
  return texts.join(QStringLiteral(", "));
}

}  // namespace

// Every child is created with this window as parent. The table shows the filter, which wraps the
// model, so view rows must be mapped to source rows before the model is touched.
SyncWindow::SyncWindow(SyncLink link, QWidget* parent)
    : QWidget(parent),
      m_link(std::move(link)),
      m_file(new QLabel(QStringLiteral("No file chosen"), this)),
      m_choose(new QPushButton(QStringLiteral("Choose &File..."), this)),
      m_area(new QComboBox(this)),
      m_only(new QCheckBox(QStringLiteral("Only slots that &differ"), this)),
      m_compare(new QPushButton(QStringLiteral("&Compare"), this)),
      m_apply(new QPushButton(QStringLiteral("&Apply"), this)),
      m_table(new QTableView(this)),
      m_model(new SyncTableModel(this)),
      m_filter(new SyncFilter(this)),
      m_status(new QLabel(this)) {
  setObjectName(QStringLiteral("syncWindow"));
  setWindowTitle(QStringLiteral("Sync with Instrument"));
  m_file->setAccessibleName(QStringLiteral("File: none chosen"));
  m_choose->setAccessibleName(QStringLiteral("Choose file"));
  m_choose->setAutoDefault(false);
  m_area->setAccessibleName(QStringLiteral("Memory area"));
  // The whole-instrument entry sits at index 0, so ChosenSlots subtracts one to reach kSyncAreas;
  // the areas must be added here in that array's order.
  m_area->addItem(QString::fromLatin1(kWholeInstrumentText));
  for (SyncArea area : kSyncAreas) m_area->addItem(QString::fromStdString(SyncAreaName(area)));
  // Checked to match SyncFilter's starting m_only of true, since toggled fires only on a change
  // and the two must start alike.
  m_only->setChecked(true);
  m_only->setAccessibleName(QStringLiteral("Only slots that differ"));
  m_compare->setAccessibleName(QStringLiteral("Compare"));
  m_apply->setAccessibleName(QStringLiteral("Apply"));
  m_status->setObjectName(QStringLiteral("syncStatus"));
  m_status->setWordWrap(true);

  m_filter->setSourceModel(m_model);
  m_table->setModel(m_filter);
  m_table->setObjectName(QStringLiteral("syncTable"));
  m_table->setAccessibleName(QStringLiteral("Slots: last known, instrument, direction, file"));
  m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  // No editing in place: the arrow changes only through the click handler and the key filter
  // below.
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->verticalHeader()->hide();
  m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  m_table->horizontalHeader()->setStretchLastSection(true);
  // Room for every column with whole names, and for a few slots.
  const int letter = m_table->fontMetrics().horizontalAdvance(QLatin1Char('M'));
  // Wide enough for 62 letter widths, and tall enough for eight rows at the default row height.
  m_table->setMinimumSize(letter * 62, m_table->verticalHeader()->defaultSectionSize() * 8);
  // Routes the table's key presses through eventFilter so the arrow cell can take its keys.
  m_table->installEventFilter(this);

  auto* fileRow = new QHBoxLayout;
  auto* fileCaption = new QLabel(QStringLiteral("File:"), this);
  fileRow->addWidget(fileCaption);
  fileRow->addWidget(m_file, 1);
  fileRow->addWidget(m_choose);
  auto* areaRow = new QHBoxLayout;
  auto* areaCaption = new QLabel(QStringLiteral("&Area:"), this);
  // The buddy lets the label's Alt+A mnemonic move focus to the area box.
  areaCaption->setBuddy(m_area);
  areaRow->addWidget(areaCaption);
  areaRow->addWidget(m_area);
  areaRow->addWidget(m_only);
  areaRow->addStretch(1);
  areaRow->addWidget(m_compare);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_status, 1);
  buttons->addWidget(m_apply);
  auto* column = new QVBoxLayout(this);
  column->addLayout(fileRow);
  column->addLayout(areaRow);
  column->addWidget(m_table, 1);
  column->addLayout(buttons);

  connect(m_choose, &QPushButton::clicked, this, &SyncWindow::ChooseFile);
  connect(m_compare, &QPushButton::clicked, this, &SyncWindow::Compare);
  connect(m_apply, &QPushButton::clicked, this, &SyncWindow::Apply);
  // The checkbox drives the filter directly; the model keeps every row and only the view hides the
  // equal ones.
  connect(m_only, &QCheckBox::toggled, m_filter, &SyncFilter::SetOnlyDiffering);
  connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& index) {
    // Clicks arrive as proxy indexes; mapToSource gives the model's row, which differs from the
    // view's row once the filter hides rows.
    if (index.column() == SyncTableModel::kArrowColumn) m_model->TurnArrow(m_filter->mapToSource(index).row());
  });
  SetStatus(QStringLiteral("Choose a file to compare with the instrument."));
  // With no file, Compare starts disabled; Apply stays off until a compare fills the rows.
  UpdateButtons();
}

// Stops any pending silence timer, whose callback captures this, before the window goes.
SyncWindow::~SyncWindow() { DisarmSilence(); }

// Restarts rather than stacks: the old timer is stopped first, so at most one silence timer is
// pending. Without a clock no timer is started, so a lost request is never repeated.
void SyncWindow::ArmSilence() {
  DisarmSilence();
  if (m_link.clock != nullptr) m_silence = m_link.clock->StartTimer(kSilence, [this] { OnSilence(); });
}

void SyncWindow::DisarmSilence() {
  // A TimerId of 0 means no timer is pending; it is reset even when there is no clock.
  if (m_silence != 0 && m_link.clock != nullptr) m_link.clock->StopTimer(m_silence);
  m_silence = 0;
}

void SyncWindow::ChooseFile() {
  const QString path = chooseFile ? chooseFile()
                                  : QFileDialog::getOpenFileName(
                                        this, QStringLiteral("Sync with Instrument: File"), m_link.folder,
                                        QStringLiteral("RS Files (*.syx *.rsa *.rpb *.rtb *.rdk *.rbf *.rpl *.rtl *.dat);;"
                                                       "All files (*)"));
  // An empty path (a cancelled dialog) leaves the current file as it was.
  if (!path.isEmpty()) SetTarget(path);
}

bool SyncWindow::SetTarget(const QString& path) {
  std::string error;
  auto target = LoadSyncTarget(path.toStdString(), error);
  // On failure the previous target, rows and compared slots stay as they were; only the status
  // changes.
  if (!target) {
    SetStatus(QStringLiteral("%1 %2").arg(QDir::toNativeSeparators(path), QString::fromStdString(error)));
    return false;
  }
  m_target = std::move(target);
  m_file->setText(QDir::toNativeSeparators(path));
  m_file->setAccessibleName(QStringLiteral("File: %1").arg(QDir::toNativeSeparators(path)));
  QStringList areas;
  for (SyncArea area : m_target->areas) areas << QString::fromStdString(SyncAreaName(area));
  // A new file invalidates the old comparison. Clearing the rows also turns Apply off when
  // UpdateButtons runs.
  m_model->SetRows({});
  m_compared.clear();
  SetStatus(QStringLiteral("The file holds %1 (%2). Press Compare to read the instrument.")
                .arg(areas.join(QStringLiteral(", ")), Plural(m_target->heldSlots.size(), "slot", "slots")));
  UpdateButtons();
  return true;
}

std::vector<SyncSlot> SyncWindow::ChosenSlots() const {
  std::vector<SyncSlot> which;
  if (!m_target) return which;
  // Picking the third entry (index 2) gives chosen = 1, which keeps only the slots whose area is
  // kSyncAreas[1]. Only slots the file holds are taken, in the file's order.
  const int chosen = m_area->currentIndex() - 1;  // -1: the whole instrument
  for (const SyncSlot& slot : m_target->heldSlots)
    if (chosen < 0 || AreaOf(slot) == kSyncAreas[chosen]) which.push_back(slot);
  return which;
}

void SyncWindow::Compare() {
  // Ignored while a read, send or verify is running.
  if (busy()) return;
  if (!m_target) {
    SetStatus(QStringLiteral("Choose a file first."));
    return;
  }
  if (m_link.receiver == nullptr) {
    SetStatus(QStringLiteral("No instrument to read."));
    return;
  }
  // Kept for both read phases and for every later ShowComparison, including the one after Apply.
  m_compared = ChosenSlots();
  if (m_compared.empty()) {
    SetStatus(QStringLiteral("The file holds nothing of %1.").arg(m_area->currentText()));
    return;
  }
  // Cleared so a final status does not repeat an earlier file write.
  m_wroteFile.clear();
  // The base is taken once, as the compare begins; without a base function it stays an empty
  // SlotBase.
  m_base = m_link.base ? m_link.base() : SlotBase{};
  // The names first: one short request a slot, shown as they come; then the which whole.
  StartRead(m_compared, Phase::Names);
}

void SyncWindow::StartRead(const std::vector<SyncSlot>& which, Phase phase) {
  m_phase = phase;
  m_repeats = 0;
  // Each phase gets a fresh reader, which replaces the previous one.
  m_reader = std::make_unique<SlotReader>(*m_link.receiver, m_link.model, m_link.output);
  m_reader->SetProgressHandler([this] { OnReadProgress(); });
  // The end is handled on the next turn of the event loop, outside the receiver's call.
  m_reader->SetDoneHandler([this] { QTimer::singleShot(0, this, &SyncWindow::OnReadDone); });
  UpdateButtons();
  // Armed before the first request goes out, so a request that never gets an answer is still
  // caught.
  ArmSilence();
  if (phase == Phase::Names) m_reader->StartNames(which);
  else m_reader->StartSlots(which);
}

void SyncWindow::OnReadProgress() {
  m_repeats = 0;
  ArmSilence();
  const char* what = m_phase == Phase::Names ? "Reading names" : "Reading slots";
  // For example "Reading names: 3 of 12".
  SetStatus(QStringLiteral("%1: %2 of %3").arg(QString::fromLatin1(what)).arg(m_reader->Progress()).arg(m_reader->Maximum()));
}

// A timer that fires after the reader ended only disarms itself. Otherwise the last request is
// repeated while fewer than kRepeats repeats have gone and the reader accepts the repeat. When
// neither holds, the read is cancelled and the window goes idle.
void SyncWindow::OnSilence() {
  if (!m_reader || !m_reader->Running()) {
    DisarmSilence();
    return;
  }
  if (m_repeats < kRepeats && m_reader->RepeatRequest()) {
    ++m_repeats;
    ArmSilence();
    return;
  }
  m_reader->Cancel();
  Finish(QStringLiteral("No answer from the RS: the compare stopped at request %1 of %2.")
             .arg(m_reader->Progress() + 1)
             .arg(m_reader->Maximum()));
}

void SyncWindow::OnReadDone() {
  // Runs deferred, so it checks again that the reader exists and is done. After the names scan,
  // the table shows the scanned names and the full read of the same slots starts. The phase
  // returns to Idle only after the slots read.
  if (!m_reader || !m_reader->Done()) return;
  DisarmSilence();
  switch (m_phase) {
    case Phase::Names:
      m_model->SetScannedNames(m_reader->Slots(), m_reader->Names());
      StartRead(m_compared, Phase::Slots);
      return;
    case Phase::Slots:
      if (m_link.noteKnown) m_link.noteKnown(m_compared);
      m_phase = Phase::Idle;
      ShowComparison();
      UpdateButtons();
      return;
    default: return;
  }
}

void SyncWindow::ShowComparison() {
  if (!m_target) return;
  // Compares the base from the compare's start, the image as the read left it, and the file's
  // image. It runs again after Apply so the rows show both sides after the writes.
  const auto rows = CompareSlots(m_compared, m_base, m_link.model.image(), m_target->image);
  const std::size_t differing = CountDiffering(rows);
  m_model->SetRows(rows);
  SetStatus(QStringLiteral("%1 of %2 differ.").arg(differing).arg(Plural(rows.size(), "slot", "slots")));
}

void SyncWindow::Apply() {
  if (busy() || !m_target) return;
  // Directions come from the model's rows, so arrows on rows the filter hides still count.
  const auto& rows = m_model->rows();
  const std::vector<SyncSlot> toInstrument = SlotsGoing(rows, SyncDirection::ToInstrument);
  const std::vector<SyncSlot> toTarget = SlotsGoing(rows, SyncDirection::ToTarget);
  if (toInstrument.empty() && toTarget.empty()) {
    SetStatus(QStringLiteral("Nothing to apply: turn the arrows of the slots that should go."));
    return;
  }
  m_wroteFile.clear();
  if (!toTarget.empty()) {
    // The file's copies come from the image, which the last slots read filled. The write's result,
    // success or error, is kept for the final status.
    const std::size_t copied = CopySlotsInto(*m_target, m_link.model.image(), toTarget);
    std::string error;
    const QString file = QDir::toNativeSeparators(QString::fromStdString(m_target->path.string()));
    m_wroteFile = WriteSyncTarget(*m_target, error)
                      ? QStringLiteral("%1 written to %2.").arg(Plural(copied, "slot", "slots"), file)
                      : QStringLiteral("%1 %2.").arg(file, QString::fromStdString(error));
  }
  // With nothing bound for the instrument, the run ends here with the file's result.
  if (toInstrument.empty()) {
    ShowComparison();
    Finish(m_wroteFile);
    return;
  }
  // The image takes the file's slots as one undo step; the messages go paced, then are read back.
  std::vector<BlockWrite> writes;
  for (const SyncSlot& slot : toInstrument)
    for (auto& [block, data] : SplitSlotBytes(slot, SlotBytes(m_target->image, slot))) writes.push_back({block, data});
  // A refusal stops Apply before any message is built or sent; a file write made above stays done.
  if (!m_link.model.WriteUnsent(writes, this, kUndoName)) {
    Finish(QStringLiteral("The file's slots could not be taken: nothing was sent."));
    return;
  }
  SendToInstrument(toInstrument);
}

void SyncWindow::SendToInstrument(const std::vector<SyncSlot>& which) {
  // One queue entry per slot, built from the file's bytes with the image's device id. m_sent keeps
  // a copy because the entries are moved into the send, and the read-back needs them.
  m_verifying = which;
  std::vector<ByteString> entries;
  for (const SyncSlot& slot : which) {
    entries.push_back(SlotMessages(slot, SlotBytes(m_target->image, slot), m_link.model.image().DeviceId));
  }
  m_sent = entries;
  m_phase = Phase::Sending;
  UpdateButtons();
  SetStatus(QStringLiteral("Sending %1...").arg(Plural(which.size(), "slot", "slots")));
  // Without a send function, the send counts as stopped.
  if (!m_link.sendEntries) {
    OnSent(false);
    return;
  }
  // QPointer drops the result if the window was destroyed while the send ran.
  m_link.sendEntries(std::move(entries), [self = QPointer<SyncWindow>(this)](bool sent) {
    if (self) self->OnSent(sent);
  });
}

void SyncWindow::OnSent(bool sent) {
  // Ignores a result that arrives after the window has left Sending.
  if (m_phase != Phase::Sending) return;
  if (!sent) {
    Finish(QStringLiteral("The send stopped: %1 may hold only part of what was sent.").arg(SlotList(m_verifying)));
    return;
  }
  // Without a receiver or a clock there can be no read-back, so the send is reported as
  // unverified.
  if (m_link.receiver == nullptr || m_link.clock == nullptr) {
    Finish(QStringLiteral("%1 sent to the instrument, not verified.").arg(Plural(m_verifying.size(), "slot", "slots")));
    return;
  }
  // What was sent is read back; what differs is sent again, a few rounds.
  WrittenBlocks written;
  // Collects the blocks of each sent entry for the verifier to read back.
  for (const ByteString& entry : m_sent) written.Add(entry);
  m_phase = Phase::Verify;
  SetStatus(QStringLiteral("Reading back %1...").arg(Plural(m_verifying.size(), "slot", "slots")));
  m_verifier = std::make_unique<SendVerifier>(*m_link.receiver, *m_link.clock, m_link.output);
  m_verifier->Start(written.Blocks(), [self = QPointer<SyncWindow>(this)](const VerifyOutcome& outcome) {
    if (!self) return;
    // Handled on the next turn of the event loop, outside the receiver's call.
    QTimer::singleShot(0, self.data(), [self, outcome] {
      if (self) self->OnVerified(outcome);
    });
  });
}

// The outcome is recorded through noteVerified first. The final status puts any file report before
// the send report, for example "2 slots written to …. 3 slots sent to the instrument and
// verified."
void SyncWindow::OnVerified(const VerifyOutcome& outcome) {
  if (m_phase != Phase::Verify) return;
  if (m_link.noteVerified) m_link.noteVerified(outcome);
  QString text = outcome.Verified()
                     ? QStringLiteral("%1 sent to the instrument and verified.").arg(Plural(m_verifying.size(), "slot", "slots"))
                     : QStringLiteral("Sent to the instrument, not verified: %1.").arg(QString::fromStdString(VerifiedText(outcome)));
  ShowComparison();
  Finish(m_wroteFile.isEmpty() ? text : m_wroteFile + QLatin1Char(' ') + text);
}

// The common end of stopped and finished runs: Idle, no silence timer, then the status and buttons
// refreshed.
void SyncWindow::Finish(const QString& text) {
  m_phase = Phase::Idle;
  DisarmSilence();
  SetStatus(text);
  UpdateButtons();
}

void SyncWindow::SetStatus(const QString& text) {
  m_status->setText(text);
  // The accessible name repeats the text with a "Sync:" prefix so a screen reader can announce the
  // whole status.
  m_status->setAccessibleName(QStringLiteral("Sync: %1").arg(text));
}

// While busy, Compare, Apply, the file choice and the area box are all off. When idle, Compare
// needs a file and Apply needs rows.
void SyncWindow::UpdateButtons() {
  const bool idle = !busy();
  m_compare->setEnabled(idle && m_target.has_value());
  m_apply->setEnabled(idle && !m_model->rows().empty());
  m_choose->setEnabled(idle);
  m_area->setEnabled(idle);
}

bool SyncWindow::eventFilter(QObject* watched, QEvent* event) {
  // The arrow cell turns with Space and takes Left (to the instrument) and Right (to the
  // file) from the keyboard; other keys move as in any table.
  if (watched == m_table && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QModelIndex current = m_table->currentIndex();
    // Acts only when the current cell is in the arrow column. Handled keys return true so the
    // table does not also move the cursor; Delete and Backspace set the row to Skip.
    if (current.isValid() && current.column() == SyncTableModel::kArrowColumn) {
      const int row = m_filter->mapToSource(current).row();
      switch (key->key()) {
        case Qt::Key_Space: m_model->TurnArrow(row); return true;
        case Qt::Key_Left: m_model->SetDirection(row, SyncDirection::ToInstrument); return true;
        case Qt::Key_Right: m_model->SetDirection(row, SyncDirection::ToTarget); return true;
        case Qt::Key_Delete:
        case Qt::Key_Backspace: m_model->SetDirection(row, SyncDirection::Skip); return true;
        default: break;
      }
    }
  }
  // Every other event goes on to the normal handling.
  return QWidget::eventFilter(watched, event);
}

}  // namespace patchora
