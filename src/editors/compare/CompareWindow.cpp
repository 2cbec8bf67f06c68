/*
 * Builds and runs the compare window. Two side boxes pick the sounds, and Recompare reads both
 * sides from the application image, diffs them with CompareSides and loads the rows into m_rows,
 * which the table shows through the sort and filter proxy m_filter. A subscription to the editing
 * model's byte changes starts a new comparison. It is limited to the blocks the last comparison
 * read when those are known, batched by a zero-delay timer, and put off until the window is shown
 * while it is hidden. The copy buttons call CopyInto, which collects row references, writes them
 * through CopyAcross with this window as the origin and keeps a summary that the next status line
 * repeats.
 */
#include "editors/compare/CompareWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/AppState.h"
#include "app/EditorMenus.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "editors/compare/CompareSideBox.h"
#include "midi/RequestChains.h"

namespace patchora {

namespace {

constexpr QSize kInitialSize(760, 560);
// Both tables are indexed by the integer value of CopyScope (0 Selected, 1 Group, 2 All): the
// first gives the button texts, the second the words used in object names, accessible names, tool
// tips and undo labels.
const char* const kScopeText[] = {"Selected", "Group", "All"};
const char* const kScopeName[] = {"selected", "group", "all"};

}  // namespace

CompareWindow::CompareWindow(AppState& state, QWidget* parent) : QWidget(parent), m_state(state) {
  setObjectName(QStringLiteral("compareWindow"));
  setWindowTitle(kCompareCaption);
  BuildControls();
  m_watch = m_state.model.Observe([this](const Change& change) {
    if (change.kind != Change::Kind::Bytes) return;
    // A block the comparison does not read leaves it and its report as they are (a receive
    // changes thousands).
    if (!m_watchAll && std::find(m_watched.begin(), m_watched.end(), change.block) == m_watched.end()) return;
    // A change made elsewhere (an undo, an edit, a receive) ends the report of the last copy.
    if (change.origin != this) m_copied.clear();
    // A hidden window compares again when it is shown.
    if (isVisible()) {
      ScheduleRecompare();
    } else {
      m_stale = true;
    }
  });
  // The window already holds a tone comparison (the edit buffer against the selected stored tone)
  // before any menu opens it.
  CompareWithStored(CompareKind::Tone);
}

CompareWindow::~CompareWindow() = default;

QSize CompareWindow::sizeHint() const { return kInitialSize; }

void CompareWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // std::exchange clears the flag and returns its old value, so changes made while the window was
  // hidden lead to one scheduled comparison when it is shown.
  if (std::exchange(m_stale, false)) ScheduleRecompare();
}

void CompareWindow::BuildControls() {
  auto* column = new QVBoxLayout(this);
  auto* kindRow = new QHBoxLayout;
  auto* kindCaption = new QLabel(QStringLiteral("&Kind of sound"), this);
  m_kind = new QComboBox(this);
  m_kind->setAccessibleName(QStringLiteral("Kind of sound"));
  // Item positions match kCompareKinds; kind() and Show convert between the combo index and the
  // kind by that position.
  for (CompareKind kind : kCompareKinds) m_kind->addItem(QString::fromStdString(CompareKindName(kind)));
  kindCaption->setBuddy(m_kind);
  kindRow->addWidget(kindCaption);
  kindRow->addWidget(m_kind, 1);
  m_only = new QCheckBox(QStringLiteral("&Only differences"), this);
  m_only->setAccessibleName(QStringLiteral("Only differences"));
  kindRow->addWidget(m_only);
  column->addLayout(kindRow);

  auto* sides = new QHBoxLayout;
  m_a = new CompareSideBox(QStringLiteral("A"), this);
  m_b = new CompareSideBox(QStringLiteral("B"), this);
  sides->addWidget(m_a);
  sides->addWidget(m_b);
  column->addLayout(sides);

  // The table shows the proxy, not m_rows, so its selection holds proxy indexes, and ChosenRows
  // must map them back to source rows.
  m_filter.setSourceModel(&m_rows);
  // Choosing a column sorts by the texts the cells display.
  m_filter.setSortRole(Qt::DisplayRole);
  m_table = new QTableView(this);
  m_table->setObjectName(QStringLiteral("compareTable"));
  m_table->setAccessibleName(QStringLiteral("Parameters of A and B"));
  m_table->setModel(&m_filter);
  m_table->setSortingEnabled(true);
  // Column -1 means no sort column, so the proxy keeps the source model's row order.
  m_table->sortByColumn(-1, Qt::AscendingOrder);  // block order until a column is chosen
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->verticalHeader()->hide();
  m_table->setWordWrap(false);
  m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
  m_table->horizontalHeader()->setStretchLastSection(true);
  m_table->horizontalHeader()->setSectionResizeMode(CompareTableModel::kMarkColumn, QHeaderView::ResizeToContents);
  m_table->setColumnWidth(CompareTableModel::kGroupColumn, 150);
  m_table->setColumnWidth(CompareTableModel::kParameterColumn, 200);
  m_table->setColumnWidth(CompareTableModel::kAColumn, 150);
  column->addWidget(m_table, 1);

  auto* buttons = new QGridLayout;
  // Target 0 receives B into A and target 1 receives A into B. Each target is a grid row, with its
  // caption in column 0 and the scope buttons in columns 1 to 3. m_copy[target][scope] is what
  // copyButton and RefreshButtons read.
  for (int target = 0; target < 2; ++target) {
    const QString from = target == 0 ? QStringLiteral("B") : QStringLiteral("A");
    const QString to = target == 0 ? QStringLiteral("A") : QStringLiteral("B");
    auto* caption = new QLabel(QStringLiteral("Copy %1 \u2192 %2:").arg(from, to), this);
    buttons->addWidget(caption, target, 0);
    for (int scope = 0; scope < 3; ++scope) {
      auto* button = new QPushButton(QString::fromLatin1(kScopeText[scope]), this);
      button->setObjectName(QStringLiteral("copy%1To%2").arg(QString::fromLatin1(kScopeName[scope]), to));
      button->setAccessibleName(QStringLiteral("Copy %1 from %2 to %3").arg(QString::fromLatin1(kScopeName[scope]), from, to));
      button->setToolTip(QStringLiteral("Copies the %1 values of %2 into %3 (only into the edit buffer)")
                             .arg(QString::fromLatin1(kScopeName[scope]), from, to));
      buttons->addWidget(button, target, scope + 1);
      m_copy[target][scope] = button;
      // target and scope are captured by value, so each of the six buttons keeps its own pair.
      connect(button, &QPushButton::clicked, this, [this, target, scope] { CopyInto(target, static_cast<CopyScope>(scope)); });
    }
  }
  // Stretching the empty column 4 keeps the buttons packed to the left.
  buttons->setColumnStretch(4, 1);
  column->addLayout(buttons);
  m_status = new QLabel(this);
  m_status->setObjectName(QStringLiteral("compareStatus"));
  column->addWidget(m_status);

  // A new kind drops the last copy report and retypes both side boxes before comparing again.
  connect(m_kind, &QComboBox::currentIndexChanged, this, [this] {
    m_copied.clear();
    m_a->SetKind(kind());
    m_b->SetKind(kind());
    Recompare();
  });
  for (CompareSideBox* box : {m_a, m_b})
    connect(box, &CompareSideBox::changed, this, [this] {
      m_copied.clear();
      Recompare();
    });
  connect(m_only, &QCheckBox::toggled, this, [this](bool on) {
    m_filter.SetOnlyDifferences(on);
    RefreshButtons();
  });
  // QAbstractItemView::setModel replaces the selection model, so this connection must follow
  // setModel above, or it would watch a selection model the table no longer uses.
  connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CompareWindow::RefreshButtons);
}

// std::max turns a current index of -1 (no current item) into the first kind.
CompareKind CompareWindow::kind() const { return kCompareKinds[std::max(0, m_kind->currentIndex())]; }

QPushButton* CompareWindow::copyButton(int target, CopyScope scope) const {
  return m_copy[target][static_cast<int>(scope)];
}

void CompareWindow::Show(CompareKind kind, ComparePlace placeA, int indexA, ComparePlace placeB, int indexB) {
  {
    // Blocking the combo stops its index-changed handler, which would otherwise compare with the
    // sides that are still old; the sides are set and compared explicitly below.
    const QSignalBlocker block(m_kind);
    m_kind->setCurrentIndex(static_cast<int>(std::find(std::begin(kCompareKinds), std::end(kCompareKinds), kind) -
                                             std::begin(kCompareKinds)));
  }
  m_a->SetKind(kind);
  m_b->SetKind(kind);
  {
    // Blocking both boxes' changed signals means choosing two sides leads to one Recompare at the
    // end instead of one per side.
    const QSignalBlocker blockA(m_a), blockB(m_b);
    m_a->Choose(placeA, indexA);
    m_b->Choose(placeB, indexB);
  }
  Recompare();
}

void CompareWindow::ScheduleRecompare() {
  // A copy or a receive changes many bytes at once: compare once they are all in.
  if (m_pending) return;
  m_pending = true;
  // The zero-delay shot runs after the current event, once every change of a burst has arrived.
  // While it waits, m_pending turns further calls into no-ops, and the context object this ties
  // the callback to the window's lifetime.
  QTimer::singleShot(0, this, [this] {
    m_pending = false;
    Recompare();
  });
}

void CompareWindow::Recompare() {
  // An empty result means the side names no sound, which the title shows as "No such sound".
  const auto a = m_a->Side(m_state.image());
  const auto b = m_b->Side(m_state.image());
  m_a->SetTitle(a ? QString::fromStdString(a->sound.title) : QStringLiteral("No such sound"));
  m_b->SetTitle(b ? QString::fromStdString(b->sound.title) : QStringLiteral("No such sound"));
  QStringList missing;
  for (const auto& [box, side] : {std::pair{m_a, &a}, std::pair{m_b, &b}}) {
    // A side that exists but is not held in the image is requested from the instrument through the
    // link, and its title is listed in the status.
    if (!*side || (*side)->Held()) continue;
    missing << QString::fromStdString((*side)->sound.title);
    box->Fetch(m_state.image(), m_state.link);
  }
  // Tone rows read only the tone's own bytes; other kinds name the records they refer to.
  m_watchAll = !a || !b || !missing.isEmpty() || a->sound.kind != b->sound.kind ||
               a->sound.kind != CompareKindName(CompareKind::Tone);
  // For example, two held tones watch only their own blocks, A's followed by B's. A performance, a
  // mix of kinds or a side still being fetched clears the list and watches every change.
  m_watched.clear();
  if (!m_watchAll) {
    m_watched = a->blocks;
    m_watched.insert(m_watched.end(), b->blocks.begin(), b->blocks.end());
  }
  std::string why;
  // When either side is missing, CompareSides is not called and why stays empty. When CompareSides
  // fails it fills why, which becomes the status while the table is emptied.
  const auto comparison = a && b ? CompareSides(*a, *b, &why) : std::nullopt;
  if (!comparison) {
    m_rows.Clear();
    SetStatus(QString::fromStdString(why));
  } else {
    std::vector<MapKind> kinds;
    // The block kinds come from A's sound, in A's block order.
    for (const SoundBlock& block : a->sound.blocks) kinds.push_back(block.kind);
    m_rows.SetComparison(*comparison, kinds);
    const std::size_t count = comparison->Differences();
    // For example, 1 gives "1 difference" and 3 gives "3 differences". A side still being fetched
    // appends " - not held, asked of the instrument: " followed by the titles, joined by commas.
    QString text = count == 0 ? QStringLiteral("A and B are equal")
                              : QStringLiteral("%1 %2").arg(count).arg(count == 1 ? "difference" : "differences");
    if (!missing.isEmpty())
      text += QStringLiteral(" - not held, asked of the instrument: %1").arg(missing.join(QStringLiteral(", ")));
    // What the last copy did stays in sight after the comparison it changed.
    if (!m_copied.isEmpty()) text += QStringLiteral(" - ") + m_copied;
    SetStatus(text);
  }
  RefreshButtons();
}

void CompareWindow::SetStatus(const QString& text) {
  m_status->setText(text);
  m_status->setAccessibleName(QStringLiteral("Comparison: %1").arg(text));
}

void CompareWindow::RefreshButtons() {
  // The selection model is checked for null before it is asked about a selection.
  const bool rowsChosen = m_table->selectionModel() && m_table->selectionModel()->hasSelection();
  for (int target = 0; target < 2; ++target) {
    const auto to = side(target)->Side(m_state.image());
    const auto from = side(1 - target)->Side(m_state.image());
    // A target is open only when it is an edit buffer, both sides are held and the table has rows.
    // All needs no selection, while Selected and Group also need at least one selected row.
    const bool open = to && from && to->editBuffer && to->Held() && from->Held() && m_rows.rowCount() > 0;
    for (int scope = 0; scope < 3; ++scope)
      m_copy[target][scope]->setEnabled(open && (scope == static_cast<int>(CopyScope::All) || rowsChosen));
  }
}

std::vector<CompareRowRef> CompareWindow::ChosenRows(CopyScope scope) const {
  std::vector<CompareRowRef> rows;
  if (scope == CopyScope::All) {
    // All walks the source model, so the difference filter and the sort order have no effect, and
    // it takes only the differing rows.
    for (int r = 0; r < m_rows.rowCount(); ++r)
      if (m_rows.Differs(r)) rows.push_back(m_rows.RowRef(r));
    return rows;
  }
  // The selection's proxy rows are mapped to source rows. Selected takes every chosen row, even an
  // equal one. Group expands each row to its group and skips references already gathered, so two
  // rows of one block add that block once.
  for (const QModelIndex& index : m_table->selectionModel()->selectedRows()) {
    const int row = m_filter.mapToSource(index).row();
    if (scope == CopyScope::Selected) {
      rows.push_back(m_rows.RowRef(row));
      continue;
    }
    for (const CompareRowRef& ref : m_rows.GroupRows(row))
      if (std::find(rows.begin(), rows.end(), ref) == rows.end()) rows.push_back(ref);
  }
  return rows;
}

std::size_t CompareWindow::CopyInto(int target, CopyScope scope) {
  const auto to = side(target)->Side(m_state.image());
  const auto from = side(1 - target)->Side(m_state.image());
  // Without two sides, or with a target that is not an edit buffer, nothing is written and the
  // report stays as it was.
  if (!to || !from || !to->editBuffer) return 0;
  // The label names the scope and the target, for example "Compare: copy group to A".
  const QString what = QStringLiteral("Compare: copy %1 to %2")
                           .arg(QString::fromLatin1(kScopeName[static_cast<int>(scope)]), target == 0 ? "A" : "B");
  // Passing this as the origin makes the observer keep m_copied when the copy's own byte changes
  // arrive.
  const std::size_t written = CopyAcross(m_state.model, *from, *to, ChosenRows(scope), this, what.toStdString());
  // For example, 1 gives "1 value copied", 5 gives "5 values copied", and 0 says that nothing was
  // copied.
  m_copied = written == 0 ? QStringLiteral("nothing copied: the values are equal")
                          : QStringLiteral("%1 %2 copied").arg(written).arg(written == 1 ? "value" : "values");
  Recompare();
  return written;
}

CompareWindow* OpenCompareWindow(MainWindow& main) {
  // qobject_cast gives null when the registry has no window under kCompareEditor or the window has
  // another type; the window is only shown when it is found.
  auto* window = qobject_cast<CompareWindow*>(main.editorWindow(kCompareEditor));
  if (window != nullptr) main.ShowEditorWindow(kCompareEditor);
  return window;
}

void CompareWindow::CompareWithStored(CompareKind kind) {
  const Selections& current = m_state.image().Current;
  // The location the current selection names, in its bank.
  ComparePlace place = ComparePlace::User;
  int index = 0;
  int bufferIndex = 0;
  switch (kind) {
    case CompareKind::Tone:
    case CompareKind::ToneMfx:
      bufferIndex = current.CurrentPart;
      // Bank 0 is the user bank, where the stored index is the tone number itself. In other banks
      // the index is one less than RunningToneNumber of the bank and the number.
      place = current.CurrentToneBank == 0 ? ComparePlace::User : ComparePlace::Preset;
      index = current.CurrentToneBank == 0 ? current.CurrentToneNumber
                                           : RunningToneNumber(current.CurrentToneBank, current.CurrentToneNumber) - 1;
      break;
    case CompareKind::DrumKit:
    case CompareKind::DrumKitMfx:
      // A drum kit is compared with the user location of the same number as the current kit.
      bufferIndex = current.CurrentDrumKit;
      index = current.CurrentDrumKit;
      break;
    case CompareKind::System:
      place = ComparePlace::EditBuffer;
      break;
    default:
      // Every kind not listed above, performances included, compares edit buffer 0 with the
      // current performance number in the user bank (bank 0) or the preset bank.
      place = current.CurrentPerformanceBank == 0 ? ComparePlace::User : ComparePlace::Preset;
      index = current.CurrentPerformanceNumber;
      break;
  }
  Show(kind, ComparePlace::EditBuffer, bufferIndex, place, index);
}

void CompareWindow::CompareWithEntry(const ByteString& entry, const QString& name) {
  auto image = EntryImage(entry);
  // An entry that EntryImage cannot turn into an image leaves the window as it was.
  if (!image) return;
  // The entry's size picks the kind: a tone's size gives Tone, a performance common plus
  // kPartCount parts gives Performance, and any other size gives DrumKit.
  const CompareKind kind = entry.size() == kToneSize                              ? CompareKind::Tone
                           : entry.size() == kPerformanceCommonSize + kPartCount * kPartSize ? CompareKind::Performance
                                                                                 : CompareKind::DrumKit;
  // This sets A to the edit buffer and compares once against the stored location. B is then
  // replaced by the entry's image, and the blocker holds back the box's changed signal so only the
  // Recompare below runs.
  CompareWithStored(kind);
  {
    const QSignalBlocker block(m_b);
    m_b->SetImage(std::move(*image), name, 0);
  }
  Recompare();
}

void CompareWithEntry(MainWindow& main, const ByteString& entry, const QString& name) {
  if (CompareWindow* window = OpenCompareWindow(main)) window->CompareWithEntry(entry, name);
}

void CompareWithStored(MainWindow& main, CompareKind kind) {
  if (CompareWindow* window = OpenCompareWindow(main)) window->CompareWithStored(kind);
}

MenuItem CompareMenuItem(MainWindow& main, CompareKind kind) {
  // The command captures main by reference, so the main window must outlive the menu item.
  return {.text = kCompareMenuText, .command = IfAvailable(main, kCompareEditor, [&main, kind] { CompareWithStored(main, kind); }),
          .name = QStringLiteral("compareAction")};
}

QWidget* MakeCompareWindow(EditorContext& context) { return new CompareWindow(context.state); }

}  // namespace patchora
