/*
 * Shows a drum map as a read-only table and edits it in place, through one floating line edit and
 * pop-up menus. Templates and map images both go through LoadImage, which parses the image and
 * sets m_map, m_kind and m_rows before Fill rebuilds every grid row. m_rows holds, for each grid
 * row, the index of the map record it shows, and every edit reaches its record through
 * RecordOfRow. Mouse presses, releases and double-clicks on the grid's viewport are caught in
 * eventFilter to audition notes, open the edit box or open a port or channel menu. Save writes
 * m_map to a file from choosePath or the save dialog.
 */
#include "editors/drums/DrumMapWindow.h"

#include <algorithm>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "app/EditorTable.h"
#include "kit/MenuTable.h"
#include "kit/ScreenFit.h"
#include "kit/Twips.h"
#include "core/BlockSizes.h"
#include "editors/library/SaveDialog.h"
#include "dialogs/MessageWindow.h"
#include "export/ExportFiles.h"
#include "params/DrumKitMap.h"

namespace patchora {

namespace {

// Width of each grid column in twips, in Column order. A zero width hides the column, here the
// instrument, delay and spare columns (indexes 7, 14 and 15).
constexpr std::array<int, DrumMapWindow::kColumnCount> kColumnTwips{360, 240, 2000, 360, 500, 500, 500, 0,
                                                                    500, 1200, 500, 500, 500, 500, 0, 0};
// Velocity of the note sounded by a press in the number or mute column.
constexpr std::uint8_t kFullVelocity = 127;

// One header label per column, in Column order (16 entries), built once and shared.
const QStringList& Headers() {
  static const QStringList headers{QString(),         QStringLiteral("M"),     QStringLiteral("Sound"),
                                   QStringLiteral("Q"), QStringLiteral("I-N"),  QStringLiteral("Len"),
                                   QStringLiteral("O-N"), QStringLiteral("Inst"), QStringLiteral("Chn"),
                                   QStringLiteral("Output"), QStringLiteral("Lev1"), QStringLiteral("Lev2"),
                                   QStringLiteral("Lev3"), QStringLiteral("Lev4"), QStringLiteral("Delay"),
                                   QString()};
  return headers;
}

// An empty result means the column is not a level column, and callers use it as that test.
std::optional<DrumMapLevel> LevelOf(int column) {
  switch (column) {
    case DrumMapWindow::kLevel1: return DrumMapLevel::Level1;
    case DrumMapWindow::kLevel2: return DrumMapLevel::Level2;
    case DrumMapWindow::kLevel3: return DrumMapLevel::Level3;
    case DrumMapWindow::kLevel4: return DrumMapLevel::Level4;
    default: return std::nullopt;
  }
}

// Converts Latin-1 bytes with an explicit length, so the view need not end in a null character.
QString Text(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<int>(text.size())); }

// Rows the map shows when it opens, and the fewest it can be made to show.
constexpr int kShownRows = 16;
constexpr int kFewestRows = 4;

// The map's grid asks for the room of all its columns and a vertical scroll bar, measured when
// the layout asks (the style and the font in use by then), and for `kShownRows` rows.
class MapGrid : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;

  QSize sizeHint() const override { return TableRoom(*this, kShownRows); }
  QSize minimumSizeHint() const override { return TableRoom(*this, kFewestRows); }
};

}  // namespace

// m_edit is created without a parent and is moved onto the grid's viewport further down.
DrumMapWindow::DrumMapWindow(AppState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_grid(new MapGrid(0, kColumnCount, this)), m_edit(new QLineEdit) {
  setObjectName(kDrumMapEditor);
  setWindowTitle(QStringLiteral("Cubase Drum Map Editor"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid);
  m_grid->setObjectName(QStringLiteral("drumMapGrid"));
  m_grid->setAccessibleName(QStringLiteral("Drum Map"));
  m_grid->setHorizontalHeaderLabels(Headers());
  m_grid->verticalHeader()->hide();
  // Every row is the font's height plus 4 pixels.
  m_grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  // The table's own editors never open; in-place edits go only through m_edit.
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  // The columns keep their widths unless the screen's font would cut their texts.
  const QStringList widest{QStringLiteral("128"), {}, QStringLiteral("Close HiHat"), QStringLiteral("128T"),
                           QStringLiteral("C#-1"), QStringLiteral("128T"), QStringLiteral("C#-1"), {},
                           QStringLiteral("16"), QStringLiteral("Output"), QStringLiteral("Lev1"),
                           QStringLiteral("Lev2"), QStringLiteral("Lev3"), QStringLiteral("Lev4"), {}, {}};
  for (int c = 0; c < kColumnCount; ++c) {
    const int twips = kColumnTwips[static_cast<std::size_t>(c)];
    // A width of zero stays zero. Any other width is the larger of the twips width and the widest
    // sample text plus a 12-pixel margin, so "Close HiHat" still fits the sound column under a
    // large font.
    const int pixels = twips == 0 ? 0
                                  : std::max(TwipsToPixels(this, twips),
                                             fontMetrics().horizontalAdvance(widest[c]) + 12);
    m_grid->setColumnWidth(c, pixels);
    if (pixels == 0) m_grid->setColumnHidden(c, true);
  }
  // Mouse events reach the viewport, not the table itself, so the filter sits on the viewport.
  m_grid->viewport()->installEventFilter(this);
  // As a child of the viewport, the box takes the same coordinates that visualRect returns, so
  // setting its geometry covers the cell exactly.
  m_edit->setParent(m_grid->viewport());
  m_edit->setObjectName(QStringLiteral("drumMapEditBox"));
  m_edit->hide();
  // textEdited fires only for typing, not for setText, so OnEditText rewriting the box does not
  // call itself again.
  connect(m_edit, &QLineEdit::textEdited, this, &DrumMapWindow::OnEditText);
  // Return, loss of focus and either scroll bar moving all hide the box, because after a scroll it
  // would no longer sit over its cell.
  connect(m_edit, &QLineEdit::returnPressed, this, &DrumMapWindow::HideEditBox);
  connect(m_edit, &QLineEdit::editingFinished, this, &DrumMapWindow::HideEditBox);
  connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &DrumMapWindow::HideEditBox);
  connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &DrumMapWindow::HideEditBox);
  BuildMenus();
}

// Builds the File menu and the template menu, then keeps each template's checkable action in
// m_templates, indexed by the template's enum value.
void DrumMapWindow::BuildMenus() {
  auto* bar = new QMenuBar(this);
  layout()->setMenuBar(bar);
  // The enum value of each template is used as its index into the three slots of m_templates.
  const std::array<std::pair<const char*, DrumMapTemplate>, 3> templates{{
      {"Drum Map GM 64 Note", DrumMapTemplate::Gm64},
      {"Drum Map GM 88 Note", DrumMapTemplate::Gm88},
      {"Drum Map Expanded", DrumMapTemplate::Expanded},
  }};
  // The template the shown map was built from is ticked.
  std::vector<MenuItem> create;
  for (const auto& [text, kind] : templates)
    create.push_back({.text = QString::fromLatin1(text),
                      .command = [this, kind] { BuildTemplate(kind); },
                      .checked = [this, kind] { return m_kind == kind; },
                      .name = QStringLiteral("drumMapTemplate%1").arg(static_cast<int>(kind))});
  MenuTable* table = MenuTable::Build(
      bar, this,
      {Submenu(QStringLiteral("&File"),
               {{.text = QStringLiteral("&Save Cubase Drum Map As..."), .command = [this] { Save(); },
                 .name = QStringLiteral("saveDrumMapAction")},
                {.text = QStringLiteral("&Exit"), .command = [this] {
                   // Closing unloads the map.
                   HideEditBox();
                   // Exit drops the map, its template, its rows and the grid rows, then unticks
                   // every template.
                   m_map.reset();
                   m_kind.reset();
                   m_rows.clear();
                   m_grid->setRowCount(0);
                   for (QAction* a : m_templates) a->setChecked(false);
                   // The parent frame is hidden along with this widget when there is one.
                   if (parentWidget()) parentWidget()->hide();
                   hide();
                 }}}),
       Submenu(QStringLiteral("&Create Cubase Drum Map"), std::move(create))});
  // The template actions are looked up by the names given above after the table is built, so
  // LoadImage can tick them later.
  for (const auto& [text, kind] : templates)
    m_templates[static_cast<std::size_t>(kind)] =
        table->action(QStringLiteral("drumMapTemplate%1").arg(static_cast<int>(kind)));
  // Opening any menu closes the edit box first.
  table->OnMenuShow([this] { HideEditBox(); });
}

QAction* DrumMapWindow::templateAction(DrumMapTemplate kind) const {
  return m_templates[static_cast<std::size_t>(kind)];
}

// Builds a map from a template, using the source kit's sound names and the channel of the keyboard
// part, or of the current part when no keyboard-part callback is set.
void DrumMapWindow::BuildTemplate(DrumMapTemplate kind) {
  const EditModel& model = m_state.model;
  const ByteString& common = model.Block({BlockKind::TempDrumBlock, model.Selected(Selection::CurrentDrumKit), 0});
  // When no source kit can be read from the block, kit 0 is used.
  const int source = SourceKitIndex(common).value_or(0);
  const int channel = m_state.keyboard.keyboardPart ? m_state.keyboard.keyboardPart() : model.Selected(Selection::CurrentPart);
  m_proposed.clear();
  // The proposed file name comes from the kit name only when the block has its full size:
  // kNameLength bytes at kDrumNameOffset, trimmed. Otherwise it stays empty.
  if (common.size() == kDrumBlock0Size)
    m_proposed = QString::fromLatin1(reinterpret_cast<const char*>(common.data()) + kDrumNameOffset,
                                     static_cast<int>(kNameLength))
                     .trimmed();
  const DrumMap map = BuildDrumMapTemplate(kind, DrumMapSoundNames(source), channel);
  // The template goes through the same reading as a map image.
  LoadImage(SerializeDrumMap(map), kind);
}

// On a parse failure the shown map, rows and ticks are left as they were.
bool DrumMapWindow::LoadImage(const ByteString& image, std::optional<DrumMapTemplate> kind) {
  auto map = ParseDrumMap(image);
  if (!map) return false;
  // The box is hidden before the rows change, since m_editRow indexes the old row list.
  HideEditBox();
  m_map = std::move(map);
  m_kind = kind;
  // A template selects its own set of shown records; a plain image uses the general selection.
  m_rows = kind ? ShownDrumMapRows(*m_map, *kind) : ShownDrumMapRows(*m_map);
  // Ticks only the action of the given template; a plain image leaves every template unticked.
  for (std::size_t i = 0; i < m_templates.size(); ++i)
    m_templates[i]->setChecked(kind && static_cast<std::size_t>(*kind) == i);
  Fill();
  return true;
}

// Makes two checks: the grid row must index m_rows, and the record it names must exist in the map.
// The returned pointer points into m_map and is valid until the map is replaced.
DrumMapRecord* DrumMapWindow::RecordOfRow(int row) {
  if (!m_map || row < 0 || row >= static_cast<int>(m_rows.size())) return nullptr;
  const int record = m_rows[static_cast<std::size_t>(row)];
  if (record < 0 || record >= m_map->RecordCount()) return nullptr;
  return &m_map->Records[static_cast<std::size_t>(record)];
}

// Sets the row count first, then replaces the items of every row.
void DrumMapWindow::Fill() {
  m_grid->setRowCount(static_cast<int>(m_rows.size()));
  for (int row = 0; row < m_grid->rowCount(); ++row) FillRow(row);
}

// The number column shows row + 1, the channel is shown one higher than its stored byte, and the
// hidden delay column holds the record index. Grid row 0 showing record 35 reads "1" and "35".
void DrumMapWindow::FillRow(int row) {
  const DrumMapRecord* r = RecordOfRow(row);
  if (r == nullptr) return;
  const DrumMapRecord& rec = *r;
  const QStringList cells{QString::number(row + 1),
                          QString(),
                          QString::fromStdString(DrumMapSoundName(rec)),
                          Text(DrumMapCodeText(rec[kDrumRecordQuantize])),
                          QString::fromStdString(DrumMapNoteName(rec[kDrumRecordInputNote])),
                          Text(DrumMapCodeText(rec[kDrumRecordLength])),
                          QString::fromStdString(DrumMapNoteName(rec[kDrumRecordOutputNote])),
                          QString::number(rec[kDrumRecordInstrument]),
                          QString::number(rec[kDrumRecordChannel] + 1),
                          QString::number(rec[kDrumRecordPort]),
                          QString::number(rec[kDrumRecordLevel1]),
                          QString::number(rec[kDrumRecordLevel2]),
                          QString::number(rec[kDrumRecordLevel3]),
                          QString::number(rec[kDrumRecordLevel4]),
                          QString::number(m_rows[static_cast<std::size_t>(row)]),
                          QString()};
  for (int c = 0; c < kColumnCount; ++c) {
    auto* item = new QTableWidgetItem(cells[c]);
    // Cells can be selected but not edited by the table.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Only the sound name is left-aligned; every other cell is centred.
    item->setTextAlignment(c == kSound ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    m_grid->setItem(row, c, item);
  }
}

// Covers the cell with the box and fills it with the cell's text, all selected so that typing
// replaces it. A row without a record opens nothing.
void DrumMapWindow::OpenEditBox(int row, int column) {
  if (RecordOfRow(row) == nullptr) return;
  m_editRow = row;
  m_editColumn = column;
  const QRect cell = m_grid->visualRect(m_grid->model()->index(row, column));
  m_edit->setGeometry(cell);
  m_edit->setText(m_grid->item(row, column)->text());
  m_edit->selectAll();
  m_edit->show();
  m_edit->setFocus();
}

void DrumMapWindow::EditSound(int row) { OpenEditBox(row, kSound); }

// Columns other than the four level columns are ignored.
void DrumMapWindow::EditLevel(int row, int column) {
  if (LevelOf(column)) OpenEditBox(row, column);
}

// Edit row and column go back to -1, so OnEditText finds no record and does nothing until the box
// opens again.
void DrumMapWindow::HideEditBox() {
  m_edit->hide();
  m_editRow = -1;
  m_editColumn = -1;
}

// Each keystroke writes into the record at once; the box keeps the typed text, and the cell shows
// what the record now holds.
void DrumMapWindow::OnEditText(const QString& text) {
  DrumMapRecord* rec = RecordOfRow(m_editRow);
  if (rec == nullptr) return;
  if (m_editColumn == kSound) {
    SetDrumMapSoundName(*rec, text.toLatin1().toStdString());
    // The cell shows the name read back from the record, not the typed text.
    m_grid->item(m_editRow, kSound)->setText(QString::fromStdString(DrumMapSoundName(*rec)));
    return;
  }
  const auto level = LevelOf(m_editColumn);
  if (!level) return;
  const QString shown = QString::fromStdString(ApplyDrumMapLevelText(*rec, *level, text.toStdString()));
  // A value out of range puts its limit into the box.
  if (shown != text && (shown == QStringLiteral("127") || shown == QStringLiteral("0")) &&
      text.trimmed().toInt() != shown.toInt())
    m_edit->setText(shown);
  // The cell shows the level byte now stored in the record.
  m_grid->item(m_editRow, m_editColumn)->setText(QString::number((*rec)[DrumMapLevelByte(*level)]));
}

// With toEnd, every shown row from `row` to the last gets the port; otherwise only this row does.
// Fill redraws all rows either way.
void DrumMapWindow::ChoosePort(int row, int entry, bool toEnd) {
  if (!m_map) return;
  if (toEnd) {
    SetDrumMapPortFrom(*m_map, m_rows, row, entry);
  } else if (DrumMapRecord* rec = RecordOfRow(row)) {
    SetDrumMapPort(*rec, entry);
  }
  Fill();
}

// Works like ChoosePort, for the MIDI channel.
void DrumMapWindow::ChooseChannel(int row, int entry, bool toEnd) {
  if (!m_map) return;
  if (toEnd) {
    SetDrumMapChannelFrom(*m_map, m_rows, row, entry);
  } else if (DrumMapRecord* rec = RecordOfRow(row)) {
    SetDrumMapChannel(*rec, entry);
  }
  Fill();
}

// Each port number appears twice, once as a direct entry and once in the "apply to all" submenu.
// The row is captured by value when the menu is built.
QMenu* DrumMapWindow::BuildOutputMenu(int row) {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("outputMenu"));
  std::vector<MenuItem> one, all;
  for (int n = 1; n <= kDrumMapPorts; ++n) {
    const QString text = QStringLiteral("Midi Port %1").arg(n);
    one.push_back({.text = text, .command = [this, row, n] { ChoosePort(row, n, false); }});
    all.push_back({.text = text, .command = [this, row, n] { ChoosePort(row, n, true); }});
  }
  // The first entry is a note that can be chosen and does nothing.
  std::vector<MenuItem> entries{{.text = QStringLiteral("(Depends on Cub Midi Setup)"), .command = [] {}},
                                MenuSeparator()};
  entries.insert(entries.end(), one.begin(), one.end());
  entries.push_back(MenuSeparator());
  // The submenu is titled from the row and the row count, through ApplyToAllText.
  entries.push_back(Submenu(ApplyToAllText(row), std::move(all)));
  MenuTable::Build(menu, menu, entries);
  return menu;
}

// Channels 1 to kMidiChannels are passed on as entries counted from 1.
QMenu* DrumMapWindow::BuildChannelMenu(int row) {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("channelMenu"));
  std::vector<MenuItem> entries, all;
  for (int n = 1; n <= kMidiChannels; ++n) {
    const QString text = QStringLiteral("Chn %1").arg(n);
    entries.push_back({.text = text, .command = [this, row, n] { ChooseChannel(row, n, false); }});
    all.push_back({.text = text, .command = [this, row, n] { ChooseChannel(row, n, true); }});
  }
  entries.push_back(MenuSeparator());
  entries.push_back(Submenu(ApplyToAllText(row), std::move(all)));
  MenuTable::Build(menu, menu, entries);
  return menu;
}

// For grid row 2 of 16 shown rows, this reads "Apply to All from 3 to 16".
QString DrumMapWindow::ApplyToAllText(int row) const {
  return QStringLiteral("Apply to All from %1 to %2").arg(row + 1).arg(m_rows.size());
}

// Only the number, mute and level columns sound a note; a level column plays at its own level's
// value.
void DrumMapWindow::PressCell(int row, int column) {
  const DrumMapRecord* rec = RecordOfRow(row);
  if (rec == nullptr) return;
  std::optional<std::uint8_t> velocity;
  if (column == kNumber || column == kMute) velocity = kFullVelocity;
  if (const auto level = LevelOf(column)) velocity = (*rec)[DrumMapLevelByte(*level)];
  if (!velocity) return;
  // Any note still sounding is ended before the new one starts.
  ReleaseCell();
  // The on and off messages are kept together, so the release ends exactly the note that was
  // played, even if the record changes meanwhile.
  m_sounding = AuditionDrumMapRecord(*rec, *velocity);
  const auto& on = m_sounding->NoteOn;
  m_state.Output().SendShortMessage(on[0], on[1], on[2]);
}

// m_sounding is cleared before the off message goes out, so a second release sends nothing.
void DrumMapWindow::ReleaseCell() {
  if (!m_sounding) return;
  const auto off = m_sounding->NoteOff;
  m_sounding.reset();
  m_state.Output().SendShortMessage(off[0], off[1], off[2]);
}

bool DrumMapWindow::Save() {
  HideEditBox();
  // An unloaded map, or one showing no rows, writes nothing.
  if (!m_map || m_rows.empty()) return false;
  // When choosePath is set it replaces the save dialog; an empty path means the choice was
  // cancelled.
  const QString path = choosePath ? choosePath(m_proposed)
                                  : AskSavePath(m_state, this, QStringLiteral("Create Cubase Drum Map File"),
                                                QStringLiteral("Cubase Drum Map (*.drm)"), QStringLiteral("drm"),
                                                m_proposed);
  if (path.isEmpty()) return false;
  const bool written = SaveDrumMapFile(*m_map, path.toStdString());
  // The message reports both a written file and a failed write.
  ShowMessage(QString::fromStdString(ExportSavedMessage("Cubase Drum Map File", path.toStdString(), written)), true, this);
  return written;
}

DrumMapWindow::~DrumMapWindow() {
  // The edit box outlives this part of the window: an open box that loses the focus while the
  // window goes away must not call back into it.
  m_edit->disconnect(this);
}

// Handles only presses, releases and double-clicks on the viewport, and always returns false so
// the table still selects the cell.
bool DrumMapWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_grid->viewport()) return QWidget::eventFilter(watched, event);
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
    return QWidget::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QModelIndex index = m_grid->indexAt(mouse->position().toPoint());
  // A release ends the auditioned note wherever the pointer is, even off every cell.
  if (type == QEvent::MouseButtonRelease) {
    ReleaseCell();
    return false;
  }
  if (!index.isValid()) return false;
  const int row = index.row();
  const int column = index.column();
  // A double-click opens the edit box only in a level column and does not sound a note.
  if (type == QEvent::MouseButtonDblClick) {
    if (LevelOf(column)) EditLevel(row, column);
    return false;
  }
  // A press auditions first, then opens the sound editor or a menu by column.
  PressCell(row, column);
  if (column == kSound) {
    EditSound(row);
  } else if (column == kOutput || column == kChannel) {
    HideEditBox();
    QMenu* menu = column == kOutput ? BuildOutputMenu(row) : BuildChannelMenu(row);
    // The menu deletes itself once it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(mouse->globalPosition().toPoint());
  } else if (m_edit->isVisible() && !(row == m_editRow && column == m_editColumn)) {
    HideEditBox();
  }
  return false;
}

// Builds the window from the editor context's application state.
QWidget* MakeDrumMapWindow(EditorContext& context) { return new DrumMapWindow(context.state); }

}  // namespace patchora
