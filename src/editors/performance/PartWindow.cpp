/*
 * Builds the "Parts" window around a grid bound to PartGridModel, with four labels above it, one
 * pop-up slider, a receive channel menu and a menu bar. A left press on a cell goes to ClickCell,
 * which stores the row and column in m_row and m_column and acts by column kind: it clears the
 * labels, shows the tone selector, pops up the channel menu, flips a switch byte, or binds the
 * slider to the cell's byte. Every edit goes through the editing model. The window's observer
 * keeps the free voices label current and moves the row when the current part is chosen elsewhere.
 * Showing or activating the window redraws every row and re-reads the keyboard's part.
 */
#include "editors/performance/PartWindow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "kit/EditorSupport.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "kit/MenuTable.h"
#include "kit/PopupSlider.h"
#include "kit/Theme.h"
#include "kit/Twips.h"
#include "core/BlockSizes.h"
#include "core/Dumps.h"
#include "editors/clipboard/ClipboardWindows.h"
#include "app/EditorMenus.h"
#include "editors/performance/PartGridModel.h"
#include "editors/viewer/PatchViewer.h"
#include "model/BufferMessages.h"
#include "model/PerformanceBlocks.h"
#include "editors/library/WriteToLocationWindow.h"
#include "midi/ReceiveCounters.h"
#include "params/PartMap.h"

namespace patchora {

namespace {

// Every part block of the edit buffer is addressed the same way: kind Part, the part's index and
// 0.
BlockRef PartBlock(int part) { return {BlockKind::Part, part, 0}; }

// The least height sizeHint asks for, turned into pixels by TwipsToPixels for this widget.
constexpr int kWindowHeightTwips = 5685;

// The free voices panel: named by the voice reserve parameter, showing what is left of 64.
QString VoiceReserveLabel() { return QString::fromStdString(ParameterLabel(MapKind::Part, kPartVoiceReserveOffset)); }
// A count is shown as FreeVoices returns it, so reserves stored above 64 in all show a negative
// number, e.g. "<label>: -4".
QString FreeVoicesText(int free) { return VoiceReserveLabel() + QStringLiteral(": %1").arg(free); }
// The grid shows its header and all sixteen parts, and all its columns: it never scrolls
// itself (the window scrolls its contents where the main window's area is too small for them).
void ShowEveryPart(QTableView* grid) {
  // The frame is counted once for each side of the view.
  const int frame = 2 * grid->frameWidth();
  // Header height plus sixteen rows at the default row height (20, set before the first call).
  // With a 24-pixel header this gives 24 + 16 × 20 = 344.
  const int rows = grid->horizontalHeader()->sizeHint().height() + kPartCount * grid->verticalHeader()->defaultSectionSize();
  // A fixed height, so the view never gets less room than its rows need and never has to scroll
  // vertically.
  grid->setFixedHeight(rows + frame);
  // The columns size to their contents, so the header's length is the width that shows every
  // column.
  grid->setMinimumWidth(grid->horizontalHeader()->length() + frame);
}

}  // namespace

// A function-local static built once. Menu entry i and ApplyScalePreset(i) both index this array,
// so its order is the menu's order.
const std::array<ScalePreset, 3>& ScalePresets() {
  static const std::array<ScalePreset, 3> presets{{
      {"Equal Temp", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"Tonic C", {0, -8, 4, 16, -14, -2, -10, 2, 14, -16, 14, -12}},
      {"Arabian", {-6, 45, -2, -12, -51, -8, -43, -4, 47, 0, -10, -49}},
  }};
  return presets;
}

PartWindow::PartWindow(AppState& state, MainWindow& main, QWidget* parent)
    : QWidget(parent), m_state(state), m_main(main), m_open(new EditorOpenState(this, true)),
      m_model(new PartGridModel(state.model, this)), m_grid(new QTableView(this)),
      m_slider(new PopupSlider(state.model, this)), m_channelMenu(new QMenu(this)),
      m_parameter(new QLabel(QStringLiteral("Parameter"), this)), m_part(new QLabel(QStringLiteral("Chn: "), this)),
      m_value(new QLabel(this)), m_free(new QLabel(this)) {
  // Labels, then the grid, then a stretch that keeps them at the top when the window is taller
  // than they need.
  setWindowTitle(QStringLiteral("Parts"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(6, 0, 6, 6);
  column->setMenuBar(BuildMenus());

  auto* labels = new QHBoxLayout;
  m_parameter->setObjectName(QStringLiteral("parameterLabel"));
  m_part->setObjectName(QStringLiteral("partLabel"));
  m_value->setObjectName(QStringLiteral("valueLabel"));
  m_free->setObjectName(QStringLiteral("freeVoicesLabel"));
  m_parameter->setAccessibleName(QStringLiteral("Parameter"));
  m_part->setAccessibleName(QStringLiteral("Part"));
  m_value->setAccessibleName(QStringLiteral("Value"));
  m_free->setAccessibleName(VoiceReserveLabel());
  m_parameter->setMinimumWidth(200);
  m_value->setMinimumWidth(80);
  // All four labels get the same sunken panel and sit in one row in this order.
  for (QLabel* l : {m_parameter, m_part, m_value, m_free}) {
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    labels->addWidget(l);
  }
  // Pushes the labels to the left.
  labels->addStretch(1);
  column->addLayout(labels);

  m_grid->setObjectName(QStringLiteral("partGrid"));
  m_grid->setAccessibleName(QStringLiteral("Parts"));
  m_grid->setModel(m_model);
  m_grid->verticalHeader()->hide();
  // Column widths follow the cell texts, which is why ShowEveryPart is run again when the font or
  // style changes (event).
  m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  SetLook(m_grid->horizontalHeader(), QStringLiteral("gridHeader"));

  // One cell at a time and no editing in place: every change is made by ClickCell and the slider.
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SetLook(m_grid, QStringLiteral("grid"));
  // Must come before ShowEveryPart, which reads this height to size the grid.
  m_grid->verticalHeader()->setDefaultSectionSize(20);
  // Only the left button acts on a cell (eventFilter).
  m_grid->viewport()->installEventFilter(this);
  // pressed fires only for left presses, because eventFilter swallows the others first.
  connect(m_grid, &QTableView::pressed, this, [this](const QModelIndex& index) {
    if (index.isValid()) ClickCell(index.row(), index.column());
  });
  // Scrolling the grid puts the slider away.
  connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, m_slider, &PopupSlider::Dismiss);
  connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, m_slider, &PopupSlider::Dismiss);
  // Both scroll bars are off because ShowEveryPart gives the grid room for all its rows and
  // columns.
  m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ShowEveryPart(m_grid);
  column->addWidget(m_grid);
  column->addStretch(1);

  // The receive channel menu the part map's row names: entry i sets the value i.
  m_channelMenu->setObjectName(QStringLiteral("receiveChannelMenu"));
  // Entries come from the menu that the part map names for the receive channel. Entry i stores the
  // value i through ChooseReceiveChannel.
  std::vector<MenuItem> channels;
  const std::vector<std::string> entries = ChoiceMenuEntries(PartMap()[kPartReceiveChannelOffset].menu);
  for (std::size_t i = 0; i < entries.size(); ++i)
    channels.push_back({.text = QString::fromStdString(entries[i]),
                        .command = [this, i] { ChooseReceiveChannel(static_cast<int>(i)); }});
  MenuTable::Build(m_channelMenu, this, channels);

  // The voice reserves of the sixteen parts may not exceed 64 here.
  m_slider->guard = [this](const ParamRef& ref, int value) {
    if (ref.offset != kPartVoiceReserveOffset) return true;
    return FreeVoices(ref.block.index, value) >= 0;
  };
  // Runs during a drag. The voice reserve case counts the dragged value in place of the part's
  // stored reserve, so the free voices label follows the slider.
  connect(m_slider, &PopupSlider::dragged, this, [this](int value, bool) {
    const auto ref = m_slider->ref();
    if (!ref) return;
    if (ref->offset == kPartVoiceReserveOffset) {
      m_free->setText(FreeVoicesText(FreeVoices(ref->block.index, value)));
      m_value->setText(QString::number(value));
    } else {
      m_value->setText(m_slider->panelText());
    }
  });
  // Part byte changes made by the slider are skipped because its dragged handler has already drawn
  // the free voices. The selection test on origin skips this window's own Select in ClickCell.
  m_watch = state.model.Observe([this](const Change& change) {
    if (change.kind == Change::Kind::Bytes && change.block.kind == BlockKind::Part && change.origin != m_slider)
      ShowFreeVoices();
    // The current part chosen elsewhere (the part tabs, another editor) becomes the grid's row.
    if (change.kind == Change::Kind::Selection && change.selection == Selection::CurrentPart && change.origin != this)
      FollowCurrentPart(change.value);
  });
  // Drawn once now, because the observer only reacts to later changes.
  ShowFreeVoices();
  // Keys play the computer keyboard; typed characters never reach the grid.
  installEventFilter(&main);
  m_grid->installEventFilter(&main);
}

// The grid's header length is the width that shows every column. The window asks for at least 900
// pixels across.
QSize PartWindow::sizeHint() const {
  // Every column and every part in view; at least the window's 5685 twips high.
  const int width = m_grid->verticalHeader()->width() + m_grid->horizontalHeader()->length() + 40;
  // The height is whichever is larger: what the layout needs, or the window's fixed height in
  // twips.
  return {std::max(width, 900), std::max(QWidget::sizeHint().height(), TwipsToPixels(this, kWindowHeightTwips))};
}

int PartWindow::openState() const { return m_open->value(); }

QWidget* PartWindow::BuildMenus() {
  auto* bar = new QMenuBar(this);
  MainWindow& main = m_main;
  // One ScaleTune entry for each preset, in array order.
  std::vector<MenuItem> scales;
  for (std::size_t i = 0; i < ScalePresets().size(); ++i)
    scales.push_back({.text = QString::fromLatin1(ScalePresets()[i].name),
                      .command = [this, i] { ApplyScalePreset(static_cast<int>(i)); }});
  MenuTable::Build(
      bar, this,
      {Submenu(QStringLiteral("&File"),
               {{.text = QStringLiteral("Patch Viewer "), .shortcut = QKeySequence(Qt::SHIFT | Qt::Key_F1),
                 .command = [&main] { OpenPatchViewer(main); }, .keys = KeyScope::Shown},
                {.text = QStringLiteral("E&xit"), .command = [this] { close(); }}}),
       Submenu(QStringLiteral("&Edit"),
               {{.text = QStringLiteral("&Copy"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_C),
                 .command = [this] { Copy(); }},
                {.text = QStringLiteral("&Paste"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_V),
                 .command = [this] { Paste(); }}}),
       Submenu(QStringLiteral("&Midi"),
               {{.text = QStringLiteral("Get Buffer"), .shortcut = QKeySequence(Qt::Key_F4),
                 .command = [this] {
                   // Does nothing when no receive handler is set on the link.
                   if (m_state.link.startReceive) m_state.link.startReceive(TransferKind::BufferPerformance);
                 }},
                {.text = QStringLiteral("Send Buffer"), .shortcut = QKeySequence(Qt::Key_F9),
                 .command = [this] {
                   // The selected row's whole part block as one message.
                   const BlockRef block = PartBlock(selectedPart());
                   // A block shorter than its full size is not sent. A whole one is applied at
                   // offset 0 with this window as origin and without an undo step.
                   const ByteString data = m_state.model.Block(block);
                   if (data.size() == BlockSize(block)) m_state.model.ApplyWithoutUndo(block, {{0, data}}, this);
                 }},
                {.text = QStringLiteral("&Write"),
                 .command = [this] { WriteToLocation(m_state, UserLocationKind::Performance, this); }}}),
       {.text = QStringLiteral("Get Single"),
        .command = [this] {
          // Asks for the selected row's part; nothing happens when no request handler is set.
          if (m_state.link.requestBufferData) m_state.link.requestBufferData(BufferRequest::Part, selectedPart());
        }},
       {.text = QStringLiteral("Send All"),
        .command = [this] {
          // The messages for all part blocks of the image. Nothing is sent when there are none or
          // no sender is set.
          const std::vector<ByteString> messages = PartBufferMessages(m_state.image());
          if (m_state.link.sendMessages && !messages.empty()) m_state.link.sendMessages(messages);
        }},
       Submenu(QStringLiteral("ScaleTune"), std::move(scales)),
       {.text = QStringLiteral("MIXER"), .command = [&main] { main.ToggleMixer(); }},
       {.text = QStringLiteral("LIBRARIAN"), .command = [&main] { main.ShowEditorWindow(kPerformanceLibrary); }}});
  return bar;
}

// Adds up the reserve byte of every part. When ownPart is given, that part's stored byte is
// replaced by `own`. A block too short to hold the reserve byte counts as 0. Example: all sixteen
// at 4 gives 64 − 64 = 0; with ownPart 3 and own 8 it gives 64 − (60 + 8) = −4.
int PartWindow::FreeVoices(std::optional<int> ownPart, int own) const {
  int used = 0;
  for (int p = 0; p < kPartCount; ++p) {
    if (ownPart && p == *ownPart) {
      used += own;
      continue;
    }
    const ByteString& data = m_state.model.Block(PartBlock(p));
    if (data.size() > kPartVoiceReserveOffset) used += data[kPartVoiceReserveOffset];
  }
  return kTotalVoices - used;
}

void PartWindow::ShowFreeVoices() { m_free->setText(FreeVoicesText(FreeVoices())); }

// Clicks outside the sixteen rows or the column table are ignored. The slider is put away before
// anything else, so a click on a switch or menu cell never leaves it bound to another cell.
void PartWindow::ClickCell(int part, int column) {
  if (part < 0 || part >= kPartCount || column < 0 || column >= kPartGridColumns) return;
  m_row = part;
  m_column = column;
  m_grid->setCurrentIndex(m_model->index(part, column));
  m_slider->Dismiss();
  // Published with this window as origin, so the observer in the constructor does not treat it as
  // a choice made elsewhere.
  m_state.model.Select(Selection::CurrentPart, part, this);
  m_part->setText(QStringLiteral("Chn: %1").arg(part + 1));
  // The cell's text goes in first, and the branches below may clear or replace it.
  m_value->setText(m_model->CellText(part, column));
  const BlockRef block = PartBlock(part);
  // This column has no parameter, so both labels are emptied.
  if (column == kPartGridNumberColumn) {
    m_parameter->clear();
    m_value->clear();
  } else if (column == kPartGridNameColumn || column == kPartGridTypeColumn) {
    m_parameter->setText(PartGridParameterName(column));
    // Nothing happens when the main window has no tone selector. Its frame is shown as well, so a
    // hidden sub-window appears.
    if (QWidget* selector = m_main.editorWindow(kToneSelector)) {
      if (auto* frame = selector->parentWidget()) frame->show();
      selector->show();
      // Beside the grid, never over this window's caption and close box.
      PlaceBeside(selector, this);
    }
  } else if (column == kPartGridReceiveChannelColumn) {
    m_parameter->setText(PartGridParameterName(column));
    // The menu opens at the cell's bottom-left corner, mapped from the viewport to the screen.
    const QRect cell = m_grid->visualRect(m_model->index(part, column));
    m_channelMenu->popup(m_grid->viewport()->mapToGlobal(cell.bottomLeft()));
  } else if (IsPartGridSwitchColumn(column)) {
    m_parameter->setText(PartGridParameterName(column));
    // Any nonzero byte counts as on and is set to 0. A zero or missing byte is set to 1. The value
    // label changes only when the model accepts the new byte.
    const std::size_t offset = *PartGridOffset(column);
    const int now = m_state.model.Value({block, offset}).value_or(0);
    if (m_state.model.Set({block, offset}, now != 0 ? 0 : 1, this))
      m_value->setText(now != 0 ? QStringLiteral("OFF") : QStringLiteral("ON"));
  } else if (const auto offset = PartGridOffset(column)) {
    m_parameter->setText(PartGridParameterName(column));
    // A voice reserve cell also draws the free voices, which the slider then keeps current while
    // dragging.
    if (column == kPartGridVoiceReserveColumn) ShowFreeVoices();
    // The slider beside the cell, its top at the cell's for the upper rows.
    QRect cell = m_grid->visualRect(m_model->index(part, column));
    // Moved into this window's coordinates, the ones the slider is positioned in.
    cell.moveTopLeft(m_grid->viewport()->mapTo(this, cell.topLeft()));
    auto* anchor = m_grid->viewport();
    m_slider->Bind({block, *offset}, anchor);
    // Right of the cell unless that would pass 8 pixels short of the window's right edge; then
    // left of it, never past x = 0. Example: right edge 700, slider 120 wide, window 800: 700 + 4
    // + 120 = 824 > 792, so the slider goes left.
    const int x = cell.right() + 4 + m_slider->width() > width() - 8 ? std::max(0, cell.left() - m_slider->width() - 4)
                                                                     : cell.right() + 4;
    const int top = m_grid->mapTo(this, QPoint(0, 0)).y();
    // Rows 0–7 put the slider's top level with the cell; rows 8–15 all use one place, 2040 twips
    // below the grid's top.
    const int y = part < 8 ? cell.top() : top + TwipsToPixels(this, 2040);
    // Keeps the slider inside the window's height; a slider taller than the window is pinned to
    // the top.
    m_slider->move(x, std::clamp(y, 0, std::max(0, height() - m_slider->height())));
  }
  // Every accepted click, whatever the column, makes its part the one the computer keyboard plays,
  // when a handler is set.
  if (m_state.keyboard.setKeyboardPart) m_state.keyboard.setKeyboardPart(part);
}

void PartWindow::FollowCurrentPart(int part) {
  // Out-of-range parts and the part already on the row are ignored, so repeated notices and
  // activations do not put the slider away.
  if (part < 0 || part >= kPartCount || part == m_row) return;
  m_slider->Dismiss();
  m_row = part;
  // Before any cell has been clicked m_column is −1, and column 1 is highlighted instead.
  m_grid->setCurrentIndex(m_model->index(part, std::max(m_column, 1)));
  m_part->setText(QStringLiteral("Chn: %1").arg(part + 1));
  // The value label is left alone until a column has been chosen.
  if (m_column >= 0) m_value->setText(m_model->CellText(part, m_column));
}

// Example: the text "A001" becomes "A001  ", the name follows, and the result is padded or cut to
// kPartLabelLength.
QString PartWindow::PartLabel(int part) const {
  // The reference of column 1 padded to 6 characters, then the name of column 2: 20 in all.
  return (m_model->CellText(part, 1).leftJustified(6) + m_model->CellText(part, 2))
      .leftJustified(static_cast<int>(kPartLabelLength), QLatin1Char(' '), true);
}

void PartWindow::Copy() {
  const int part = selectedPart();
  // The clipboard part is set before the copy window opens. The empty blocks are filled before the
  // candidates are built from the image.
  m_state.clipboard.clipboardPart = part;
  FillEmptyPerformanceBlocks(m_state.model, this);
  OpenCopyWindow(m_state, PartEditorCopyCandidates(m_state.image(), part, PartLabel(part).toStdString()), this);
}

void PartWindow::Paste() {
  m_state.clipboard.clipboardPart = selectedPart();
  FillEmptyPerformanceBlocks(m_state.model, this);
  OpenPasteWindow(m_state, ClipKind::Part, MfxOwner::Performance, this);
}

// Nothing is shown when the model refuses the value.
void PartWindow::ChooseReceiveChannel(int entry) {
  const int part = selectedPart();
  // Stored and sent also when the part receives on that channel already.
  if (!m_state.model.SetAlways({PartBlock(part), kPartReceiveChannelOffset}, entry, this)) return;
  // An entry with no menu action gives an empty text. The label shows the entry's text from its
  // sixth character on.
  const QString text = m_channelMenu->actions().value(entry) ? m_channelMenu->actions()[entry]->text() : QString();
  m_value->setText(text.mid(5));
}

// The part comes from the model's current-part selection, not from selectedPart.
void PartWindow::ApplyScalePreset(int preset) {
  if (preset < 0 || preset >= static_cast<int>(ScalePresets().size())) return;
  const int part = m_state.model.Selected(Selection::CurrentPart);
  std::vector<BytePatch> patches;
  // A preset's offsets are the tunes as shown; the bytes hold them with the map's bias.
  for (std::size_t i = 0; i < kPartScaleTunes.size(); ++i) {
    // Each tune byte has its own bias in the part map. If a bias were 64, a shown −8 would be
    // stored as 56.
    const int bias = ParameterMapOf(MapKind::Part)[kPartScaleTunes.at(i)].bias;
    const int shown = ScalePresets()[static_cast<std::size_t>(preset)].offsets[i];
    patches.push_back({kPartScaleTunes.at(i), {static_cast<std::uint8_t>(shown + bias)}});
  }
  // All twelve go out, also the ones the part holds already.
  m_state.model.ApplyChoice(PartBlock(part), patches, this, ScalePresets()[static_cast<std::size_t>(preset)].name);
}

// A press on the window outside the grid puts the slider away.
void PartWindow::mousePressEvent(QMouseEvent* event) {
  m_slider->Dismiss();
  QWidget::mousePressEvent(event);
}

bool PartWindow::event(QEvent* event) {
  // The grid's room follows the font and the style the window is drawn with.
  if (event->type() == QEvent::Polish || event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
      event->type() == QEvent::Show)
    ShowEveryPart(m_grid);
  // Other windows may have changed the parts while this one was hidden or inactive, so all rows
  // and the free voices are drawn again.
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) {
    for (int p = 0; p < kPartCount; ++p) m_model->ShowPartRow(p);
    ShowFreeVoices();
    // The highlighted row is the part the computer keyboard plays, which the performance
    // editor's part lines and the mixer may have changed meanwhile.
    FollowCurrentPart(m_state.keyboard.keyboardPart ? m_state.keyboard.keyboardPart() : m_state.model.Selected(Selection::CurrentPart));
  }
  return QWidget::event(event);
}

// Only the grid's viewport is filtered here. Returning true stops a non-left press, double-click
// or release before the view sees it, so pressed never fires for it.
bool PartWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_grid->viewport()) {
    const QEvent::Type type = event->type();
    // A right or middle press would flip a switch or pop up a menu as a left one does.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
      return true;
  }
  return QWidget::eventFilter(watched, event);
}

QWidget* MakePartWindow(EditorContext& context) { return new PartWindow(context.state, context.main); }

}  // namespace patchora
