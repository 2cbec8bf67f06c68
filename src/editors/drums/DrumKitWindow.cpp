/*
 * Edits one temporary drum kit: a header shows its common block, and twelve pads with faders show
 * one octave of keys in one key block, chosen from a side list; an optional grid lists all keys.
 * Every edit goes to the editing model through Set, SetName, ReplaceBlock or BeginStep/EndStep,
 * and the model's change notice comes back through OnChange, which redraws the affected parts. The
 * current kit and key block live in the model's selection, while the window keeps only the octave,
 * the selected pad and whether an arrow is held. The pads and the grid send notes straight to the
 * MIDI output on the keyboard player's part.
 */
#include "editors/drums/DrumKitWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "kit/BoundControls.h"
#include "kit/ControlAccessible.h"
#include "kit/EditorForm.h"
#include "kit/EditorSupport.h"
#include "kit/Theme.h"
#include "kit/ValueGestures.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "core/BlockSizes.h"
#include "editors/drums/DrumKeyGrid.h"
#include "editors/drums/DrumPads.h"
#include "export/DrumNoteNames.h"
#include "params/DrumKitMap.h"
#include "params/MfxCatalogue.h"
#include "params/PartMap.h"
#include "params/SystemMap.h"
#include "params/ValueTexts.h"

namespace patchora {

namespace {
// Octave o covers keys 12*o to 12*o+11, so octave 10 runs from 120 to 131 and its last four pads
// have no key.
constexpr int kKeysPerOctave = 12;
constexpr int kHighestKey = 127;
// Status bytes without a channel; SendNote adds the channel in the low nibble.
constexpr int kNoteOnStatus = 0x90;
constexpr int kNoteOffStatus = 0x80;
constexpr int kDefaultVelocity = 100;

QString CommonLabel(std::size_t offset) { return QString::fromStdString(ParameterLabel(MapKind::DrumCommon, offset)); }

// The part's MFX switch and the three master switches in a row, each caption beside its
// switch, as in the tone editor.
const FormSpec kSwitchForm{QStringLiteral("drumSwitches"),
                           FixedBlock({BlockKind::System}),
                           {{.offset = kPartMfxSwitchOffset, .kind = FieldKind::Control,
                             .block = CurrentPartBlock(BlockKind::Part)},
                            {.offset = kSystemMfxSwitchOffset, .kind = FieldKind::Control},
                            {.offset = kSystemChorusSwitchOffset, .kind = FieldKind::Control},
                            {.offset = kSystemReverbSwitchOffset, .kind = FieldKind::Control}}};

// The kit's send bars across the header: reverb first, then chorus, each with its number.
const FormSpec kSendForm{QStringLiteral("drumSends"),
                         CurrentDrumKitBlock(0),
                         {{.offset = kDrumSendReverbOffset, .row = 2, .columnSpan = 4},
                          {.offset = kDrumSendChorusOffset, .row = 3, .columnSpan = 4}}};
}  // namespace

// The header and the keys are built before SelectOctave and the Show calls, which write into their
// widgets; the grid exists before SelectOctave, which scrolls it when it is visible.
DrumKitWindow::DrumKitWindow(AppState& state, MainWindow* main, QWidget* parent)
    : QWidget(parent), m_state(state), m_main(main), m_model(state.model), m_repeat(state.clock) {
  setObjectName(kDrumKitEditor);
  setWindowTitle(QStringLiteral("Drum Kit"));
  setFocusPolicy(Qt::StrongFocus);
  m_open = new EditorOpenState(this, false);

  auto* root = new QHBoxLayout(this);
  auto* bar = new QMenuBar(this);
  root->setMenuBar(bar);
  auto* left = new QVBoxLayout;
  root->addLayout(left);
  left->addWidget(BuildHeader());
  left->addWidget(BuildKeys());
  m_nameLine = new QLabel(this);
  m_nameLine->setObjectName(QStringLiteral("nameLine"));
  m_nameLine->setAccessibleName(QStringLiteral("Key under the mouse"));
  m_nameLine->setFrameShape(QFrame::StyledPanel);
  m_nameLine->setMinimumHeight(fontMetrics().height() + 6);
  left->addWidget(m_nameLine);

  m_grid = new DrumKeyGrid(this);
  m_grid->setFixedWidth(m_grid->fullWidth());
  m_grid->hide();
  root->addWidget(m_grid);
  // The grid ends its notes with a real note off, unlike the pads below; velocity -1 means the
  // keyboard's velocity.
  connect(m_grid, &DrumKeyGrid::noteOn, this, [this](int key) { SendNote(key, -1, true); });
  connect(m_grid, &DrumKeyGrid::noteOff, this, [this](int key) { SendNote(key, 0, false); });
  connect(m_grid, &DrumKeyGrid::keyEntered, this, [this](int key) {
    ShowKeyName(key);
    // Hovering a key in another octave moves the pads there, e.g. key 40 gives octave 3, so the
    // pads show keys 36 to 47.
    if (key / kKeysPerOctave != m_octave) SelectOctave(key / kKeysPerOctave);
  });

  BuildMenus(bar);
  // Model changes from any source, this window included, reach OnChange, which is how the window's
  // own edits redraw it.
  m_watch = m_model.Observe([this](const Change& change) { OnChange(change); });
  SelectOctave(kStartOctave);
  ShowDrumKitCommon();
  ShowDrumBlock(m_model.Selected(Selection::CurrentDrumBlock));
}

DrumKitWindow::~DrumKitWindow() = default;

int DrumKitWindow::kit() const { return m_model.Selected(Selection::CurrentDrumKit); }

// The model selects the key block as a 0-based list row; adding kFirstKeyBlock gives the block
// number used in BlockRef, where 0 is the common block.
int DrumKitWindow::shownBlock() const { return m_model.Selected(Selection::CurrentDrumBlock) + kFirstKeyBlock; }

BlockRef DrumKitWindow::KeyBlockRef() const { return {BlockKind::TempDrumBlock, kit(), shownBlock()}; }

// Maps a pad to a MIDI key, or -1 when the pad is out of range or the key passes 127, e.g. octave
// 10: pad 7 gives 127, pad 8 gives 128 and so -1.
int DrumKitWindow::KeyOf(int pad) const {
  if (pad < 0 || pad >= DrumPads::kPads) return -1;
  const int key = kKeysPerOctave * m_octave + pad;
  return key > kHighestKey ? -1 : key;
}

// No range check here: pad must be 0 to 11.
QToolButton* DrumKitWindow::arrow(int pad, bool up) const {
  return (up ? m_ups : m_downs)[static_cast<std::size_t>(pad)];
}

// True when the grid is shown relative to this window, even while the window itself is hidden.
bool DrumKitWindow::keyGridShown() const { return m_grid->isVisibleTo(this); }

// Row 0 holds the kit number, name and source; row 1 holds the MFX type and, in column 3, the
// switches; kSendForm puts the send bars on rows 2 and 3.
QWidget* DrumKitWindow::BuildHeader() {
  auto* header = new QWidget(this);
  auto* grid = new QGridLayout(header);
  grid->setContentsMargins(0, 0, 0, 0);

  m_kitNumber = new QLabel(header);
  m_kitNumber->setObjectName(QStringLiteral("kitNumber"));
  m_kitNumber->setAccessibleName(QStringLiteral("Drum Kit Number"));
  m_name = new QLabel(header);
  m_name->setObjectName(QStringLiteral("kitName"));
  m_name->setAccessibleName(CommonLabel(kDrumNameOffset));
  m_name->setToolTip(QStringLiteral("Double-click to rename"));
  m_name->setAutoFillBackground(true);
  SetLook(m_name, QStringLiteral("nameField"));
  m_name->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * static_cast<int>(kNameLength));
  // The event filter turns a double-click on the name into a rename.
  m_name->installEventFilter(this);
  m_renameBox = new QLineEdit(this);
  m_renameBox->setObjectName(QStringLiteral("renameBox"));
  m_renameBox->setAccessibleName(CommonLabel(kDrumNameOffset));
  m_renameBox->setMaxLength(static_cast<int>(kNameLength));
  m_renameBox->hide();
  // CommitRename runs on Return and on focus loss; its visibility check keeps a second call from
  // storing twice.
  connect(m_renameBox, &QLineEdit::editingFinished, this, &DrumKitWindow::CommitRename);

  m_source = new QLabel(header);
  m_source->setObjectName(QStringLiteral("sourceLine"));
  m_source->setAccessibleName(CommonLabel(kDrumSourceGroupOffset));
  m_mfxType = new QLabel(header);
  m_mfxType->setObjectName(QStringLiteral("mfxType"));
  m_mfxType->setToolTip(QString::fromStdString(ParameterCaption(MapKind::DrumCommon, kDrumMfxOffset)));
  m_mfxType->setAccessibleName(m_mfxType->toolTip());
  m_mfxType->setCursor(Qt::PointingHandCursor);
  // The event filter opens the MFX editor on a press on this label.
  m_mfxType->installEventFilter(this);

  grid->addWidget(new QLabel(QStringLiteral("Kit:"), header), 0, 0);
  grid->addWidget(m_kitNumber, 0, 1);
  grid->addWidget(m_name, 0, 2);
  grid->addWidget(m_source, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("MFX:"), header), 1, 0);
  grid->addWidget(m_mfxType, 1, 1, 1, 2);

  auto* switches = new QHBoxLayout;
  PlaceForm(kSwitchForm, m_model, switches, header);
  switches->addStretch(1);
  grid->addLayout(switches, 1, 3);

  const std::vector<PlacedField> sends = PlaceForm(kSendForm, m_model, grid, header);
  // Relies on PlaceForm returning the fields in spec order, so m_sends[0] is reverb and m_sends[1]
  // chorus; a widget that isn't a BoundField leaves a null entry.
  for (std::size_t i = 0; i < m_sends.size(); ++i) m_sends[i] = qobject_cast<BoundField*>(sends[i].widget);
  return header;
}

QWidget* DrumKitWindow::BuildKeys() {
  auto* keys = new QWidget(this);
  auto* layout = new QGridLayout(keys);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* octaves = new QHBoxLayout;
  octaves->addWidget(new QLabel(QStringLiteral("Octave:"), keys));
  for (int i = 0; i < kOctaves; ++i) {
    // Buttons are labelled one lower than their index, so button 0 reads "-1" and button 10 reads
    // "9"; auto-exclusive keeps one checked, and no focus leaves the arrow keys with the window.
    auto* button = new QPushButton(QString::number(i - 1), keys);
    button->setObjectName(QStringLiteral("octave%1").arg(i));
    button->setAccessibleName(QStringLiteral("Octave ") + QString::number(i - 1));
    button->setCheckable(true);
    button->setAutoExclusive(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-10")) + 16);
    connect(button, &QPushButton::clicked, this, [this, i] { SelectOctave(i); });
    m_octaveButtons[static_cast<std::size_t>(i)] = button;
    octaves->addWidget(button);
  }
  octaves->addStretch(1);
  layout->addLayout(octaves, 0, 0, 1, DrumPads::kPads);

  m_pads = new DrumPads(keys);
  layout->addWidget(m_pads, 1, 0, 1, DrumPads::kPads);
  connect(m_pads, &DrumPads::noteOn, this, [this](int key) { SendNote(key, -1, true); });
  // The pads end their notes with a note on of velocity 0.
  connect(m_pads, &DrumPads::noteOff, this, [this](int key) { SendNote(key, 0, true); });
  connect(m_pads, &DrumPads::hovered, this, &DrumKitWindow::ShowKeyName);

  for (int i = 0; i < DrumPads::kPads; ++i) {
    const auto index = static_cast<std::size_t>(i);
    auto* column = new QVBoxLayout;
    auto* fader = new ValueControl(ValueControlKind::Fader, kHighestKey, keys);
    fader->setObjectName(QStringLiteral("fader%1").arg(i));
    fader->SetHighlightGroup(&m_highlight);
    fader->installEventFilter(this);
    // A drag is one undo step named after the shown block, and it makes this pad the selected one.
    connect(fader, &ValueControl::dragStarted, this, [this, i] {
      m_selectedPad = i;
      m_model.BeginStep(std::string(DrumKeyBlock(shownBlock())->title));
    });
    connect(fader, &ValueControl::dragFinished, this, [this] { m_model.EndStep(); });
    connect(fader, &ValueControl::valueEdited, this, [this, i](int value) {
      // A refused value redraws the pads so the fader goes back to the stored value.
      if (!SetDrumKeyValue(i, value)) ShowKeyValues();
    });
    // A typed value, the wheel, the keys and the context menu for the pad's key; the arrow
    // keys on a focused fader press its arrows as the window's keys do for the selected pad.
    fader->setFocusPolicy(Qt::StrongFocus);
    // The parameter callback gives no parameter for an empty pad; the store callback redraws when
    // the model refuses, just as a drag does.
    auto* gestures = new ValueGestures(fader, {&m_model,
                                               [this, i]() -> std::optional<ParamRef> {
                                                 const int key = KeyOf(i);
                                                 if (key < 0) return std::nullopt;
                                                 return ParamRef{KeyBlockRef(), static_cast<std::size_t>(key)};
                                               },
                                               [this, i](int value) {
                                                 const bool stored = SetDrumKeyValue(i, value);
                                                 if (!stored) ShowKeyValues();
                                                 return stored;
                                               }});
    // Only records the pad and returns false; the window's own arrow-key handling then steps
    // whichever pad is selected.
    gestures->arrowKeys = [this, i](QKeyEvent*) {
      m_selectedPad = i;
      return false;
    };
    auto* value = new QLabel(keys);
    value->setAlignment(Qt::AlignCenter);
    value->setObjectName(QStringLiteral("value%1").arg(i));
    ExposeValueText(fader, value);
    auto* up = new QToolButton(keys);
    up->setArrowType(Qt::UpArrow);
    up->setObjectName(QStringLiteral("up%1").arg(i));
    auto* down = new QToolButton(keys);
    down->setArrowType(Qt::DownArrow);
    down->setObjectName(QStringLiteral("down%1").arg(i));
    for (QToolButton* b : {up, down}) b->setFocusPolicy(Qt::NoFocus);
    connect(up, &QToolButton::pressed, this, [this, i] { PressArrow(i, true); });
    connect(down, &QToolButton::pressed, this, [this, i] { PressArrow(i, false); });
    // Either button's release ends the held step; ReleaseArrow ignores a release without a held
    // arrow.
    connect(up, &QToolButton::released, this, &DrumKitWindow::ReleaseArrow);
    connect(down, &QToolButton::released, this, &DrumKitWindow::ReleaseArrow);
    auto* arrows = new QHBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);
    column->addWidget(fader, 0, Qt::AlignHCenter);
    column->addWidget(value);
    column->addLayout(arrows);
    layout->addLayout(column, 2, i);
    m_faders[index] = fader;
    m_values[index] = value;
    m_ups[index] = up;
    m_downs[index] = down;
  }

  // The block list with the shown block's title, and the window's buttons.
  auto* side = new QVBoxLayout;
  m_title = new QLabel(keys);
  m_title->setObjectName(QStringLiteral("blockTitle"));
  side->addWidget(m_title);
  side->addWidget(new QLabel(QStringLiteral("Edit:"), keys));
  m_blockList = new QListWidget(keys);
  m_blockList->setObjectName(QStringLiteral("blockList"));
  m_blockList->setAccessibleName(QStringLiteral("Edit"));
  // Row r stands for block r + kFirstKeyBlock, matching shownBlock.
  for (int b = kFirstKeyBlock; b <= kLastKeyBlock; ++b)
    m_blockList->addItem(QString::fromUtf8(DrumKeyBlock(b)->caption));
  m_blockList->setMaximumHeight(m_blockList->sizeHintForRow(0) * 4 + 6);
  m_blockList->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("REVERB")) + 30);
  // Row -1, which a cleared list reports, is ignored; the selection returns through OnChange,
  // which calls ShowDrumBlock.
  connect(m_blockList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) m_model.Select(Selection::CurrentDrumBlock, row, this);
  });
  side->addWidget(m_blockList);
  auto* select = new QPushButton(QStringLiteral("SELECT"), keys);
  select->setToolTip(QStringLiteral("Show Drum Kits"));
  select->setAccessibleName(QStringLiteral("Show Drum Kits"));
  connect(select, &QPushButton::clicked, this, [this] {
    if (m_main) m_main->SwitchMode(kModeDrumGrid);
  });
  auto* write = new QPushButton(QStringLiteral("WRITE"), keys);
  write->setObjectName(QStringLiteral("writeButton"));
  write->setToolTip(QStringLiteral("Write To RS"));
  connect(write, &QPushButton::clicked, this, &DrumKitWindow::WriteKit);
  auto* reset = new QPushButton(QStringLiteral("Reset"), keys);
  reset->setObjectName(QStringLiteral("resetButton"));
  reset->setToolTip(QStringLiteral("Reset Drum Kit's Parameter"));
  reset->setAccessibleName(QStringLiteral("Reset Drum Kit's Parameter"));
  connect(reset, &QPushButton::clicked, this, &DrumKitWindow::ResetShownBlock);
  auto* samples = new QToolButton(keys);
  samples->setObjectName(QStringLiteral("samplesButton"));
  samples->setText(QStringLiteral("\u25A4"));
  samples->setToolTip(QStringLiteral("Show/Hide Drum Samples"));
  samples->setAccessibleName(QStringLiteral("Show/Hide Drum Samples"));
  connect(samples, &QToolButton::clicked, this, &DrumKitWindow::ToggleKeyGrid);
  for (QWidget* w : std::initializer_list<QWidget*>{select, write, reset, samples}) {
    w->setFocusPolicy(Qt::NoFocus);
    side->addWidget(w);
  }
  side->addStretch(1);
  // The side column sits right of the pads, spanning the pad and fader rows.
  layout->addLayout(side, 1, DrumPads::kPads, 2, 1);
  return keys;
}

// Block 0 of the kit is its common block; the number shows 1-based, so kit 0 reads "1".
void DrumKitWindow::ShowDrumKitCommon() {
  const ByteString& common = m_model.Block({BlockKind::TempDrumBlock, kit(), 0});
  m_kitNumber->setText(QString::number(kit() + 1));
  // A common block of the wrong size, e.g. one not yet received, blanks the texts but keeps the
  // number.
  if (common.size() != kDrumBlock0Size) {
    m_name->clear();
    m_source->clear();
    m_mfxType->clear();
    return;
  }
  // Takes exactly kNameLength bytes with their trailing spaces; CommitRename compares against this
  // padded text.
  m_name->setText(QString::fromLatin1(reinterpret_cast<const char*>(common.data()) + kDrumNameOffset,
                                      static_cast<int>(kNameLength)));
  m_source->setText(QString::fromStdString(DrumSourceLine(common)));
  m_mfxType->setText(QString::fromUtf8(MfxTypeName(common[kDrumMfxOffset])));
}

void DrumKitWindow::ShowDrumBlock(int block) {
  {
    // Blocked so that setting the row does not emit currentRowChanged and select the block again
    // through the model.
    const QSignalBlocker quiet(m_blockList);
    m_blockList->setCurrentRow(block);
  }
  const auto info = DrumKeyBlock(block + kFirstKeyBlock);
  // An unknown block leaves the title and the pads as they were.
  if (!info) return;
  m_title->setText(QString::fromUtf8(info->title));
  ShowKeyValues();
}

// The names and tooltips refresh even when the block is not whole; the values and texts only when
// it has kDrumKeyBlockSize bytes.
void DrumKitWindow::ShowKeyValues() {
  const int block = shownBlock();
  const auto info = DrumKeyBlock(block);
  const ByteString& data = m_model.Block(KeyBlockRef());
  const bool whole = data.size() == kDrumKeyBlockSize;
  for (int i = 0; i < DrumPads::kPads; ++i) {
    const auto index = static_cast<std::size_t>(i);
    const int key = KeyOf(i);
    const QString title = info ? QString::fromUtf8(info->title) : QString();
    // Pads past key 127 are named "empty pad", and their value text stays blank.
    const QString where = key < 0 ? QStringLiteral("empty pad") : QString::fromStdString(NoteName(key));
    m_faders[index]->setAccessibleName(title + QLatin1Char(' ') + where);
    m_faders[index]->setToolTip(title + QLatin1Char(' ') + where);
    m_values[index]->setAccessibleName(title + QLatin1Char(' ') + where);
    m_ups[index]->setAccessibleName(title + QLatin1Char(' ') + where + QStringLiteral(" up"));
    m_downs[index]->setAccessibleName(title + QLatin1Char(' ') + where + QStringLiteral(" down"));
    if (!whole) continue;
    // A key above 127 counts as value 0.
    const int value = key < 0 ? 0 : data[static_cast<std::size_t>(key)];
    m_faders[index]->SetValue(value);
    m_values[index]->setText(key < 0 ? QString() : QString::fromStdString(DrumKeyText(block, value)));
  }
}

void DrumKitWindow::ShowKeyName(int key) {
  // Out-of-range keys, such as an empty pad's -1, leave the line unchanged.
  if (key < 0 || key > kHighestKey) return;
  const ByteString& common = m_model.Block({BlockKind::TempDrumBlock, kit(), 0});
  // Without a source kit the note names are looked up with -1.
  const int source = SourceKitIndex(common).value_or(-1);
  m_nameLine->setText(QString::fromStdString(NoteName(key)) + QStringLiteral("   ") +
                      QString::fromUtf8(DrumNoteName(key, source)));
}

bool DrumKitWindow::SetDrumKeyValue(int pad, int value) {
  const int key = KeyOf(pad);
  if (key < 0) return false;
  return m_model.Set({KeyBlockRef(), static_cast<std::size_t>(key)}, value, this);
}

// Out-of-range octaves are ignored; the pads then start at 12 * octave, and a visible grid scrolls
// that key to the top.
void DrumKitWindow::SelectOctave(int octave) {
  if (octave < 0 || octave >= kOctaves) return;
  m_octave = octave;
  m_octaveButtons[static_cast<std::size_t>(octave)]->setChecked(true);
  m_pads->ShowKeys(kKeysPerOctave * octave);
  if (m_grid && m_grid->isVisibleTo(this))
    m_grid->scrollTo(m_grid->model()->index(kKeysPerOctave * octave, 0), QAbstractItemView::PositionAtTop);
  ShowKeyValues();
}

// One arrow step; it returns false for an empty pad, a block that is not whole, or a step past the
// range, e.g. 127 + 1 or 0 - 1.
bool DrumKitWindow::Step(int pad, int direction) {
  const int key = KeyOf(pad);
  if (key < 0) return false;
  const ByteString& data = m_model.Block(KeyBlockRef());
  if (data.size() != kDrumKeyBlockSize) return false;
  const int next = data[static_cast<std::size_t>(key)] + direction;
  if (next < 0 || next > kHighestKey) return false;
  return m_model.Set({KeyBlockRef(), static_cast<std::size_t>(key)}, next, this);
}

void DrumKitWindow::PressArrow(int pad, bool up) {
  if (pad < 0 || pad >= DrumPads::kPads) return;
  // Ends any step still held, so BeginStep and EndStep calls never nest.
  ReleaseArrow();
  m_selectedPad = pad;
  m_highlight.Press(m_faders[static_cast<std::size_t>(pad)]);
  // A held arrow is one undo step.
  m_model.BeginStep(std::string(DrumKeyBlock(shownBlock())->title));
  m_arrowHeld = true;
  m_repeat.Press([this, pad, direction = up ? 1 : -1] { return Step(pad, direction); });
  // When the repeat did not start, the step is closed at once so that BeginStep still gets its
  // EndStep.
  if (!m_repeat.running()) ReleaseArrow();
}

void DrumKitWindow::ReleaseArrow() {
  // Guards EndStep, since keyReleaseEvent and both buttons' releases call this without a press.
  if (!m_arrowHeld) return;
  m_arrowHeld = false;
  m_repeat.Release();
  m_model.EndStep();
}

void DrumKitWindow::ResetShownBlock() {
  const int block = shownBlock();
  // The whole shown block is replaced by its reset contents in one model call labelled "Reset".
  m_model.ReplaceBlock(KeyBlockRef(), DrumKeyResetBlock(block), this, "Reset");
}

// The grid is filled before it is shown, so it never appears with stale values.
void DrumKitWindow::ToggleKeyGrid() {
  const bool show = !m_grid->isVisibleTo(this);
  if (show) m_grid->Fill(m_model, kit());
  m_grid->setVisible(show);
  // Resizes the sub-window frame when there is one, so the pad area keeps its width while the grid
  // comes and goes.
  QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
  // The layout the grid is in (the window's contents, which may scroll inside the window).
  const int change = m_grid->width() + m_grid->parentWidget()->layout()->spacing();
  // E.g. a 300-wide grid with spacing 6 grows the frame by 306 and shrinks it by 306 on hiding.
  frame->resize(frame->width() + (show ? change : -change), frame->height());
  if (show) m_grid->scrollTo(m_grid->model()->index(kKeysPerOctave * m_octave, 0), QAbstractItemView::PositionAtTop);
}

void DrumKitWindow::CommitRename() {
  if (!m_renameBox->isVisible()) return;
  m_renameBox->hide();
  // Focus goes back to the window so that its keys work again after the box hides.
  setFocusPolicy(Qt::StrongFocus);
  setFocus();
  const QString text = m_renameBox->text();
  // The text is padded or cut to kNameLength like the label, so typing the shown name without its
  // trailing spaces stores nothing.
  if (text.leftJustified(static_cast<int>(kNameLength), QLatin1Char(' '), true) == m_name->text()) return;
  m_model.SetName({BlockKind::TempDrumBlock, kit(), 0}, text.toStdString(), this);
}

void DrumKitWindow::SendNote(int key, int velocity, bool on) {
  // Channel = part & 0x0F, e.g. part 9 gives 0x99 for a note on; velocity -1 takes the keyboard's
  // velocity or 100.
  const int part = m_state.keyboard.keyboardPart ? m_state.keyboard.keyboardPart() : m_model.Selected(Selection::CurrentPart);
  if (velocity < 0) velocity = m_state.keyboard.noteVelocity ? m_state.keyboard.noteVelocity() : kDefaultVelocity;
  m_state.Output().SendShortMessage(static_cast<std::uint8_t>((on ? kNoteOnStatus : kNoteOffStatus) + (part & 0x0F)),
                                    static_cast<std::uint8_t>(key & 0x7F), static_cast<std::uint8_t>(velocity & 0x7F));
}

void DrumKitWindow::OnChange(const Change& change) {
  // Only kit and key-block selections matter, and both redraw the header, the pads and a visible
  // grid.
  if (change.kind == Change::Kind::Selection) {
    if (change.selection != Selection::CurrentDrumKit && change.selection != Selection::CurrentDrumBlock) return;
    ShowDrumKitCommon();
    ShowDrumBlock(m_model.Selected(Selection::CurrentDrumBlock));
    if (keyGridShown()) m_grid->Fill(m_model, kit());
    return;
  }
  // Changes to other block kinds or to other kits are ignored.
  if (change.block.kind != BlockKind::TempDrumBlock || change.block.index != kit()) return;
  if (change.block.sub == 0) {
    ShowDrumKitCommon();
    // The grid is refilled only when the common change starts at or before the source number
    // offset.
    if (keyGridShown() && change.first <= kDrumSourceNumberOffset) m_grid->Fill(m_model, kit());
    return;
  }
  // The grid updates key by key over the changed range, e.g. first 36 and count 3 update keys 36,
  // 37 and 38.
  if (change.block.sub == shownBlock()) ShowKeyValues();
  if (keyGridShown())
    for (std::size_t key = change.first; key < change.first + change.count; ++key)
      m_grid->UpdateKey(m_model, kit(), change.block.sub, static_cast<int>(key));
}

bool DrumKitWindow::event(QEvent* event) {
  // The frame the main window puts the editor in: closing it closes the program's main window.
  if (event->type() == QEvent::ParentChange) {
    // Moves the filter from the old frame to the new one, so only the current frame's close is
    // watched.
    if (m_frame) m_frame->removeEventFilter(this);
    m_frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (m_frame) m_frame->installEventFilter(this);
  }
  return QWidget::event(event);
}

bool DrumKitWindow::eventFilter(QObject* watched, QEvent* event) {
  // Closing the frame ends any held arrow step, then closes the main window; returning false lets
  // the close go on.
  if (watched == m_frame && event->type() == QEvent::Close) {
    ReleaseArrow();
    if (m_main) m_main->close();
    return false;
  }
  if (watched == m_name && event->type() == QEvent::MouseButtonDblClick) {
    StartRename(this, m_name, m_renameBox);
    return true;
  }
  if (watched == m_mfxType && event->type() == QEvent::MouseButtonPress) {
    OpenMfxEditor();
    return true;
  }
  // Hovering a fader shows its pad's key in the name line, as hovering a pad does.
  if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
    for (int i = 0; i < DrumPads::kPads; ++i)
      if (watched == m_faders[static_cast<std::size_t>(i)]) ShowKeyName(KeyOf(i));
  }
  return QWidget::eventFilter(watched, event);
}

void DrumKitWindow::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Escape) {
    // Closing the drum kit editor closes the program's main window.
    if (m_main) m_main->close();
    return;
  }
  if (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down) {
    // Left and Up raise, Right and Down lower the selected pad; auto-repeats are skipped because
    // ArrowRepeat repeats on its own.
    if (!event->isAutoRepeat()) PressArrow(m_selectedPad, key == Qt::Key_Left || key == Qt::Key_Up);
    return;
  }
  // Keys without Ctrl go to the main window's keyboard handler, with Shift passed as a flag.
  if (!(event->modifiers() & Qt::ControlModifier) && m_main && m_main->keyPressed)
    m_main->keyPressed(key, event->modifiers() & Qt::ShiftModifier);
  // Typed characters go no further.
  event->accept();
}

void DrumKitWindow::keyReleaseEvent(QKeyEvent* event) {
  if (event->isAutoRepeat()) return;
  // Any real key release ends a held arrow step.
  ReleaseArrow();
  if (!(event->modifiers() & Qt::ControlModifier) && m_main && m_main->keyReleased) m_main->keyReleased(event->key());
  event->accept();
}

// Creates the window for the editor registry, with no parent; the main window places it.
QWidget* MakeDrumKitWindow(EditorContext& context) { return new DrumKitWindow(context.state, &context.main); }

}  // namespace patchora
