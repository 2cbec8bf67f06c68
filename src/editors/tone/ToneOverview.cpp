/*
 * Shows a read-only grid with one row per part and the columns listed in kToneOverviewColumns,
 * filled from each part's tone block in the editing model. FillRow formats one row by each
 * column's kind, and ShowToneOverview fills every row and selects the current part. Rows are
 * refilled on each show and, while the window is visible, when a part tone block's bytes change.
 * Key presses over the window or its grid go to the main window's keyboard callbacks. Place puts
 * the window at the top of the area, beside the tone editor when that editor is visible.
 */
#include "editors/tone/ToneOverview.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "app/EditorMenus.h"
#include "kit/EditorSupport.h"
#include "app/EditorTable.h"
#include "kit/KeyCodes.h"
#include "kit/Theme.h"
#include "app/MainWindow.h"
#include "core/BlockSizes.h"
#include "core/Names.h"
#include "editors/viewer/PatchViewer.h"
#include "midi/ReceiveCounters.h"
#include "params/MfxCatalogue.h"
#include "params/ToneMap.h"

namespace patchora {

namespace {

// Keeps the header's column count equal to the table's length, so the grid's columns and the loops
// that index the table cover the same range.
static_assert(ToneOverview::kColumns == static_cast<int>(kToneOverviewColumns.size()));


// A string_view need not end in a null, so the text is converted from its pointer and length.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

ToneOverview::ToneOverview(EditorContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_grid(new QTableWidget(kPartCount, kColumns, this)) {
  setObjectName(kToneOverview);
  setWindowTitle(QStringLiteral("Tones"));
  setFocusPolicy(Qt::StrongFocus);
  // The File menu's Exit only hides the window, so this instance and its grid are reused when the
  // window is shown again.
  m_openState = new EditorOpenState(this, false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  m_menuBar = new QMenuBar(this);
  // Keeps the menu bar inside this widget instead of handing it to the platform's global menu bar.
  m_menuBar->setNativeMenuBar(false);
  layout->setMenuBar(m_menuBar);
  layout->addWidget(m_grid);

  AppState& state = context.state;
  MainWindow& main = context.main;
  // The transfer keys work while the overview or its grid has the focus.
  MenuTable::Build(
      m_menuBar, this,
      {Submenu(QStringLiteral("&File"),
               {{.text = QStringLiteral("&Patch Viewer"), .shortcut = QKeySequence(Qt::SHIFT | Qt::Key_F1),
                 .command = IfAvailable(main, kPatchViewer, [&main] { OpenPatchViewer(main); }),
                 .keys = KeyScope::Shown, .name = QStringLiteral("overviewPatchViewerAction")},
                {.text = QStringLiteral("E&xit"), .command = [this] {
                   // Hides the MDI frame when there is one, then the widget itself. Nothing is
                   // destroyed, and the next show refills the grid in showEvent.
                   if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->hide();
                   hide();
                 }}}),
       Submenu(QStringLiteral("&Midi"),
               {{.text = QStringLiteral("Get All Tones"), .shortcut = QKeySequence(Qt::Key_F4),
                 .command = [&state] {
                   // The link callbacks may be unset; the menu entries then do nothing.
                   if (state.link.openReceiveWindow) state.link.openReceiveWindow(TransferKind::AllBuffer);
                 },
                 .name = QStringLiteral("Get All Tones")},
                {.text = QStringLiteral("Send All Tones"), .shortcut = QKeySequence(Qt::Key_F9),
                 .command = [&state] {
                   if (state.link.openTransmitWindow) state.link.openTransmitWindow(TransferKind::AllBuffer);
                 },
                 .name = QStringLiteral("Send All Tones")}}),
       {.text = QStringLiteral("&MIXER"), .command = IfAvailable(main, kMixerPanel, [&main] { main.ToggleMixer(); }),
        .name = QStringLiteral("overviewMixerAction")}});

  QStringList headings;
  // The headings come from the same table, in the same order, that FillRow reads column by column.
  for (const ToneColumn& column : kToneOverviewColumns) headings << Text(column.heading);
  m_grid->setHorizontalHeaderLabels(headings);
  m_grid->verticalHeader()->hide();
  // Key events sent to the grid pass through eventFilter first.
  m_grid->installEventFilter(this);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->setToolTip(QStringLiteral("Double Click to Display "));
  m_grid->setAccessibleName(QStringLiteral("Tones"));
  // Each row is one font line plus 4 pixels. The minimum height below is computed from this same
  // section size.
  m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
  SetLook(m_grid, QStringLiteral("grid"));
  // One item is created per cell up front, so FillRow can write through item() without checking
  // for null.
  for (int p = 0; p < kPartCount; ++p)
    for (int c = 0; c < kColumns; ++c) m_grid->setItem(p, c, new QTableWidgetItem);
  connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) {
    // The row index is the zero-based part index, so row 0 gives the keyboard the first part.
    if (m_context.state.keyboard.setKeyboardPart) m_context.state.keyboard.setKeyboardPart(row);
  });
  connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { m_context.main.SelectPart(row); });
  m_watch = state.model.Observe([this](const Change& change) {
    // Changes are ignored while FillRow is ensuring a block, while the window is hidden (showEvent
    // refills anyway) and when they are not byte changes.
    if (m_filling || !isVisible() || change.kind != Change::Kind::Bytes) return;
    // Only the changed part's row is refilled; the block index is the part index.
    if (change.block.kind == BlockKind::PartTone) FillRow(change.block.index);
  });
  // Rows are filled before the columns are sized, so the widths fit the real text.
  ShowToneOverview();
  m_grid->resizeColumnsToContents();
  // All sixteen rows and fifteen columns in view.
  int width = 2 * m_grid->frameWidth();
  for (int c = 0; c < kColumns; ++c) width += m_grid->columnWidth(c);
  // For example, with a frame of 1, a header of 20 and rows of 18, the height is 2 + 20 + 16 × 18
  // = 310 pixels for sixteen parts.
  const int height = 2 * m_grid->frameWidth() + m_grid->horizontalHeader()->sizeHint().height() +
                     kPartCount * m_grid->verticalHeader()->defaultSectionSize();
  m_grid->setMinimumSize(width, height);
}

void ToneOverview::FillRow(int part) {
  EditModel& model = m_context.state.model;
  const BlockRef block{BlockKind::PartTone, part, 0};
  // If EnsureBlock reports a change to the model's observers, the watch skips it while this flag
  // is set, so FillRow does not re-enter itself.
  m_filling = true;
  model.EnsureBlock(block, this);
  m_filling = false;
  // The reference is taken after EnsureBlock, so it reads the ensured block.
  const ByteString& tone = model.Block(block);
  for (int c = 0; c < kColumns; ++c) {
    const ToneColumn& column = kToneOverviewColumns[static_cast<std::size_t>(c)];
    QTableWidgetItem* item = m_grid->item(part, c);
    switch (column.shows) {
      // Part numbers are shown one-based: row 0 reads 1.
      case ToneColumnShows::PartNumber: item->setText(QString::number(part + 1)); break;
      case ToneColumnShows::Name: item->setText(Text(NameAt(tone, column.offset))); break;
      case ToneColumnShows::Source: item->setText(Text(SourceReferenceText(tone, model.instrument()))); break;
      // The stored byte is shown as a plain number.
      case ToneColumnShows::Number: item->setText(QString::number(tone[column.offset])); break;
      case ToneColumnShows::MfxType: item->setText(Text(MfxTypeName(tone[column.offset]))); break;
      case ToneColumnShows::Lamp: {
        // A lamp: lit for on.
        const bool on = tone[column.offset] != 0;
        item->setText(on ? QStringLiteral("ON") : QStringLiteral("OFF"));
        // Both background and text colours are set for each state, so an item that changes from on
        // to off keeps no colour from before.
        item->setBackground(ThemeColourOf(on ? ThemeColour::LampOn : ThemeColour::LampOff));
        item->setForeground(ThemeColourOf(on ? ThemeColour::LampOnText : ThemeColour::LampOffText));
        break;
      }
    }
  }
}

void ToneOverview::ShowToneOverview() {
  for (int p = 0; p < kPartCount; ++p) FillRow(p);
  // With single-row selection, this marks only the current part.
  m_grid->selectRow(m_context.state.model.Selected(Selection::CurrentPart));
}

void ToneOverview::Place() {
  // At the top of the main window's area, right of the tone editor when that is shown.
  QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
  int left = 0;
  if (QWidget* editor = m_context.main.builtEditorWindow(kToneEditor); editor && editor->isVisible()) {
    QWidget* editorFrame = qobject_cast<QMdiSubWindow*>(editor->parentWidget()) ? editor->parentWidget() : editor;
    // QRect::right() is x + width − 1, so adding 1 gives the first free pixel. An editor frame at
    // x 0 that is 400 wide ends at 399, and this window starts at 400.
    left = editorFrame->geometry().right() + 1;
  }
  frame->move(left, 0);
}

void ToneOverview::showEvent(QShowEvent* event) {
  // The grid is refilled on every show, because the model watch skips changes while the window is
  // hidden.
  ShowToneOverview();
  QWidget::showEvent(event);
  Place();
}

bool ToneOverview::eventFilter(QObject* watched, QEvent* event) {
  // Keys over the grid are the computer keyboard's too; the grid keeps only its arrow keys.
  if (watched == m_grid && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
    auto* key = static_cast<QKeyEvent*>(event);
    // A key is forwarded when it has a player code or produces text. Arrow keys give neither, so
    // they still reach the grid.
    if (PlayerKeyCode(*key) != 0 || !key->text().isEmpty()) {
      if (event->type() == QEvent::KeyPress) keyPressEvent(key);
      else keyReleaseEvent(key);
      // The forwarded key is consumed unless Ctrl is held. Ctrl combinations also reach the grid,
      // and keyPressEvent passes them on to QWidget.
      return !(key->modifiers() & Qt::ControlModifier);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ToneOverview::keyPressEvent(QKeyEvent* event) {
  // Ctrl combinations go to the base class, so shortcuts are not swallowed.
  if (event->modifiers() & Qt::ControlModifier) return QWidget::keyPressEvent(event);
  // Other keys are accepted even without a player code, so they do not travel on to the parent.
  event->accept();
  const int code = PlayerKeyCode(*event);
  if (code != 0 && m_context.main.keyPressed) m_context.main.keyPressed(code, (event->modifiers() & Qt::ShiftModifier) != 0);
}

void ToneOverview::keyReleaseEvent(QKeyEvent* event) {
  event->accept();
  // Auto-repeat releases are skipped, so keyReleased receives only the real release of a held key.
  if (event->isAutoRepeat()) return;
  if (const int code = PlayerKeyCode(*event); code != 0 && m_context.main.keyReleased) m_context.main.keyReleased(code);
}

QWidget* MakeToneOverview(EditorContext& context) { return new ToneOverview(context); }

}  // namespace patchora
