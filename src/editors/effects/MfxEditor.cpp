/*
 * Edits the multi-effect of one owner (the performance, a tone or a drum kit) through m_working, a
 * copy of the owner's kMfxBlockSize effect bytes. The byte at kMfxTypeOffset holds the type, and
 * parameter j sits at byte j. ShowWorkingCopy reads the owner's block and refreshes the type list
 * and parameter rows. Each edit changes m_working and then the model, after EnsureOwner has made
 * an empty owner into a block. m_openState is 0 while hidden, 1 while shown but inactive and 2
 * while active, and only an open window follows the model's changes. A set grid on the right
 * applies stored effect blocks and loads dropped set files.
 */
#include "editors/effects/MfxEditor.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppState.h"
#include "kit/EditorForm.h"
#include "kit/ControlAccessible.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "kit/Theme.h"
#include "kit/Twips.h"
#include "kit/ValueControl.h"
#include "core/BlockSizes.h"
#include "core/InitialRecords.h"
#include "core/Names.h"
#include "editors/clipboard/ClipboardWindows.h"
#include "editors/effects/MfxSetGrid.h"
#include "library/CopyCandidates.h"
#include "params/MfxValueText.h"
#include "params/SystemMap.h"

namespace patchora {

namespace {

constexpr int kMinimumWidthTwips = 9090;
constexpr int kMinimumHeightTwips = 4275;
constexpr int kTypeListWidthTwips = 3000;

// The system's MFX master switch beside the owner line.
const FormSpec kMasterForm{QStringLiteral("mfxMaster"),
                           FixedBlock(BlockRef{BlockKind::System}),
                           {{.offset = kSystemMfxSwitchOffset,
                             .caption = CaptionSource::Caption,
                             .objectName = QStringLiteral("mfxMasterSwitch")}}};

// Any target other than a tone or a drum kit means the performance.
MfxOwner OwnerOfTarget(int target) {
  switch (target) {
    case kMfxTargetTone: return MfxOwner::Tone;
    case kMfxTargetDrumKit: return MfxOwner::DrumKit;
    default: return MfxOwner::Performance;
  }
}

QString Q(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

QWidget* MakeMfxEditor(EditorContext& context) { return new MfxEditor(context); }

// Returns null, doing nothing, when the main window holds no such editor.
MfxEditor* OpenMfxEditor(MainWindow& main, MfxOwner owner) {
  auto* editor = qobject_cast<MfxEditor*>(main.editorWindow(kMfxEditor));
  if (editor != nullptr) editor->OpenFor(owner);
  return editor;
}

// The working copy starts as kMfxBlockSize zero bytes until an owner's block is read.
MfxEditor::MfxEditor(EditorContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_model(context.state.model), m_working(kMfxBlockSize, 0) {
  setWindowTitle(QStringLiteral("Multi-Effects"));
  setAcceptDrops(true);
  // One highlight without a parent is shared by every bar and deleted in the destructor.
  m_highlight = new ThumbHighlight;
  auto* layout = new QVBoxLayout(this);
  auto* menuBar = new QMenuBar(this);
  layout->setMenuBar(menuBar);
  BuildMenus(menuBar);

  auto* top = new QHBoxLayout;
  m_ownerLabel = new QLabel(this);
  m_ownerLabel->setObjectName(QStringLiteral("mfxOwner"));
  m_ownerLabel->setAccessibleName(QStringLiteral("MFX owner"));
  QFont bold = m_ownerLabel->font();
  bold.setBold(true);
  m_ownerLabel->setFont(bold);
  top->addWidget(m_ownerLabel);
  top->addStretch();
  // kMasterForm places a single field, so the first placed control is the switch.
  m_master = PlaceForm(kMasterForm, m_model, top, this).front().control;
  layout->addLayout(top);

  auto* body = new QHBoxLayout;
  m_types = new QListWidget(this);
  m_types->setObjectName(QStringLiteral("mfxTypes"));
  m_types->setAccessibleName(QStringLiteral("MFX Type"));
  m_types->setToolTip(QStringLiteral("MFX Type"));
  m_types->setFixedWidth(TwipsToPixels(this, kTypeListWidthTwips));
  // The type list receives the names with type-change handling off.
  m_suppress = true;
  for (const auto name : MfxTypeNames()) m_types->addItem(Q(name));
  m_types->setCurrentRow(0);
  m_suppress = false;
  // A cleared selection (-1) and rows set by the window itself are ignored.
  connect(m_types, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!m_suppress && row >= 0) ChooseType(row);
  });
  body->addWidget(m_types);
  body->addWidget(BuildRows(), 1);
  body->addWidget(BuildSetPanel());
  layout->addLayout(body, 1);
  // Never smaller than 9090 by 4275 twips, nor than its rows need.
  const QSize least = layout->minimumSize().expandedTo(
      QSize(TwipsToPixels(this, kMinimumWidthTwips), TwipsToPixels(this, kMinimumHeightTwips)));
  setMinimumSize(least);
  resize(sizeHint().expandedTo(least));

  // Esc closes the window (it only hides).
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Esc works only while the focus is inside this window.
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, &MfxEditor::HideWindow);
  // Other keys play notes, as everywhere in the program; typed characters stop here.
  for (QWidget* w : {static_cast<QWidget*>(m_types), static_cast<QWidget*>(m_grid)})
    w->installEventFilter(&m_context.main);

  // Every model change arrives in OnModelChange for as long as m_watch holds the observation.
  m_watch = m_model.Observe([this](const Change& change) { OnModelChange(change); });
  // Rows set up for type 0 give every row a caption and range before the first working copy is
  // shown.
  SetUpRows(0);
  ShowWorkingCopy();
}

MfxEditor::~MfxEditor() { delete m_highlight; }

QWidget* MfxEditor::BuildRows() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("mfxParameters"));
  auto* grid = new QGridLayout(panel);
  // Columns wide enough for every label and value text of every type, so the window keeps its
  // size when the type changes.
  const QFontMetrics metrics(font());
  // Every value of every parameter of every type is measured, so the widest text sets the column.
  int labelWidth = 0, valueWidth = 0;
  for (int type = 0; type < kMfxTypeCount; ++type)
    for (int j = 1; j <= MfxParameterCount(type); ++j) {
      const auto parameter = MfxParameterDescriptor(type, j);
      labelWidth = std::max(labelWidth, metrics.horizontalAdvance(Q(parameter->label)));
      for (int v = 0; v <= parameter->maximum; ++v)
        valueWidth = std::max(valueWidth, metrics.horizontalAdvance(QString::fromStdString(MfxValueText(parameter->textRule, v))));
    }
  for (int j = 1; j <= kMfxMaxParameters; ++j) {
    Row& row = m_rows[static_cast<std::size_t>(j - 1)];
    row.caption = new QLabel(panel);
    row.value = new QLabel(panel);
    row.caption->setMinimumWidth(labelWidth);
    row.value->setMinimumWidth(valueWidth);
    // The bar starts with a maximum of 127; SetUpRows sets each type's own maximum.
    row.bar = new ValueControl(ValueControlKind::LongBar, 127, panel);
    row.bar->setObjectName(QStringLiteral("mfxBar%1").arg(j));
    ExposeValueText(row.bar, row.value);
    row.bar->SetHighlightGroup(m_highlight);
    row.bar->setFixedSize(row.bar->sizeHint());
    // valueEdited opens no step of its own; a drag is bracketed by dragStarted and dragFinished,
    // so the whole drag is one step.
    connect(row.bar, &ValueControl::valueEdited, this, [this, j](int value) { EditParameter(j, value); });
    connect(row.bar, &ValueControl::dragStarted, this, [this] { m_model.BeginStep("MFX"); });
    connect(row.bar, &ValueControl::dragFinished, this, [this] { m_model.EndStep(); });
    // The gestures of every value control: a typed value, the wheel, the keys, the context
    // menu; each change one step (an owner made whole for it included).
    row.bar->setFocusPolicy(Qt::StrongFocus);
    // Each gesture edit is its own step, including any owner block EnsureOwner creates for it.
    new ValueGestures(row.bar, [this, j] { return ParameterFacts(j); }, [this, j](int value) {
      m_model.BeginStep("MFX");
      const bool edited = EditParameter(j, value);
      m_model.EndStep();
      return edited;
    });
    grid->addWidget(row.caption, j - 1, 0);
    grid->addWidget(row.bar, j - 1, 1);
    grid->addWidget(row.value, j - 1, 2);
  }
  // A type without parameters (THROUGH) says so in place of rows, not a blank area.
  m_noParameters = new QLabel(QStringLiteral("This type passes the sound through unchanged: it has no parameters. "
                                             "Choose another type from the list to set its parameters."),
                              panel);
  m_noParameters->setObjectName(QStringLiteral("mfxNoParameters"));
  m_noParameters->setWordWrap(true);
  m_noParameters->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  m_noParameters->hide();
  SetLook(m_noParameters, QStringLiteral("hint"));
  // The notice spans the first two rows and all three columns, where the hidden rows would be.
  grid->addWidget(m_noParameters, 0, 0, 2, 3);
  grid->setVerticalSpacing(TwipsToPixels(this, 60));
  // Spare height collects below the last row, so the rows stay at the top.
  grid->setRowStretch(kMfxMaxParameters, 1);
  return panel;
}

// Uses m_saveAs, so BuildMenus must have run before this, as the constructor orders it.
QWidget* MfxEditor::BuildSetPanel() {
  auto* panel = new QWidget(this);
  auto* box = new QVBoxLayout(panel);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(new QLabel(QStringLiteral("MultiFX Sets:"), panel));
  m_grid = new MfxSetGrid(m_sets, m_context.state.clipboard, panel);
  // The grid grows with the window's height.
  box->addWidget(m_grid, 1);
  // The grid's row is also the entry's index in m_sets.
  connect(m_grid, &MfxSetGrid::applyRequested, this,
          [this](int row) { ApplyMfxSetEntry(m_sets.entry(static_cast<std::size_t>(row))); });
  // "&Save MFX Set As" (Ctrl+S) is offered while the list has rows, as they come and go.
  const auto offerSave = [this] { m_saveAs->setEnabled(!m_sets.empty()); };
  // Tied to the entry itself, which goes before the grid when the window is taken down.
  connect(m_grid->model(), &QAbstractItemModel::rowsInserted, m_saveAs, offerSave);
  connect(m_grid->model(), &QAbstractItemModel::rowsRemoved, m_saveAs, offerSave);
  connect(m_grid->model(), &QAbstractItemModel::modelReset, m_saveAs, offerSave);
  connect(m_grid, &MfxSetGrid::fileDropped, this, [this](const QString& path) {
    const bool loaded = LoadSets(path);
    // The load result is shown in status slot 4.
    m_context.main.SetStatus(4, path + (loaded ? QStringLiteral(" Loaded.") : QStringLiteral(" Not Loaded.")));
  });
  return panel;
}

// ---- owner and working copy

MfxOwnerPlace MfxEditor::Place() const {
  // Computed on each call from the current part and drum kit, so the place follows the selection.
  const Instrument& inst = m_model.instrument();
  return MfxOwnerPlaceOf(m_owner, inst.Current.CurrentPart, inst.Current.CurrentDrumKit);
}

// Recording the current target here keeps Activate from replacing the requested owner.
void MfxEditor::OpenFor(MfxOwner owner) {
  m_owner = owner;
  m_seenTarget = m_context.main.mfxTarget();
  HookSubWindow();
  // Inside the editor area the sub-window frame is shown and made active; otherwise the widget
  // itself is shown.
  QWidget* frame = m_hooked ? static_cast<QWidget*>(m_hooked) : this;
  frame->show();
  show();
  if (m_hooked && m_hooked->mdiArea()) m_hooked->mdiArea()->setActiveSubWindow(m_hooked);
  // Opened for an owner, the window shows it even when it was active already.
  Activate();
}

void MfxEditor::TakeWorkingCopy() {
  const MfxOwnerPlace place = Place();
  const ByteString& block = m_model.Block(place.block);
  // Copies only when the owner's block has its full size and the effect slice fits inside it; an
  // empty owner reads as all zeros, which is type 0.
  if (block.size() == BlockSize(place.block) && place.offset + kMfxBlockSize <= block.size())
    m_working.assign(block.begin() + static_cast<std::ptrdiff_t>(place.offset),
                     block.begin() + static_cast<std::ptrdiff_t>(place.offset + kMfxBlockSize));
  else
    m_working.assign(kMfxBlockSize, 0);
}

void MfxEditor::Activate() {
  // 2 marks the window active; Deactivate lowers it to 1 and hideEvent to 0.
  m_openState = 2;
  // The owner the current mode gives, unless the window was opened or switched for another
  // since the mode last changed.
  const int target = m_context.main.mfxTarget();
  if (target != m_seenTarget) {
    m_owner = OwnerOfTarget(target);
    m_seenTarget = target;
  }
  ShowWorkingCopy();
}

void MfxEditor::Deactivate() {
  // A hidden window (0) stays at 0.
  if (m_openState == 2) m_openState = 1;
}

void MfxEditor::ShowWorkingCopy() {
  const Instrument& inst = m_model.instrument();
  m_ownerLabel->setText(QString::fromStdString(MfxOwnerCaption(m_owner, inst.Current.CurrentDrumKit)));
  TakeWorkingCopy();
  const int type = m_working[kMfxTypeOffset];
  m_suppress = true;
  // A type byte beyond the list selects no row; m_suppress keeps this from running ChooseType.
  m_types->setCurrentRow(type < kMfxTypeCount ? type : -1);
  m_suppress = false;
  SetUpRows(type);
  for (int j = 1; j <= kMfxMaxParameters; ++j) ShowParameter(j);
}

void MfxEditor::SetUpRows(int type) {
  m_rowsType = type;
  // A row shows only when its number is within the type's count and it has a descriptor; its text
  // rule and maximum are taken from that descriptor.
  const int count = MfxParameterCount(type);
  m_noParameters->setVisible(count == 0);
  for (int j = 1; j <= kMfxMaxParameters; ++j) {
    Row& row = m_rows[static_cast<std::size_t>(j - 1)];
    const auto parameter = MfxParameterDescriptor(type, j);
    const bool visible = j <= count && parameter.has_value();
    row.caption->setVisible(visible);
    row.value->setVisible(visible);
    row.bar->setVisible(visible);
    if (!visible) continue;
    const QString label = Q(parameter->label);
    row.caption->setText(label);
    row.rule = parameter->textRule;
    row.bar->SetMaximum(parameter->maximum);
    row.bar->setAccessibleName(label.trimmed());
    row.bar->setToolTip(label.trimmed());
    row.value->setAccessibleName(label.trimmed() + QStringLiteral(" value"));
  }
}

void MfxEditor::ShowParameter(int number) {
  Row& row = m_rows[static_cast<std::size_t>(number - 1)];
  // The number doubles as the byte index in m_working; rows past the type's count are left as they
  // are.
  if (number > MfxParameterCount(m_rowsType)) return;
  const int value = m_working[static_cast<std::size_t>(number)];
  row.value->setText(QString::fromStdString(MfxValueText(row.rule, value)));
  row.bar->SetValue(value);
}

bool MfxEditor::EnsureOwner(std::string_view what) {
  const MfxOwnerPlace place = Place();
  // An owner whose block already has its full size needs nothing.
  if (m_model.Block(place.block).size() == BlockSize(place.block)) return true;
  // An empty owner becomes a block only when the user changes its effect: its initial record
  // (the user kit for a drum kit) holding what the window shows.
  const Instrument& inst = m_model.instrument();
  ByteString data;
  switch (m_owner) {
    case MfxOwner::Performance: data = InitialPerformanceCommon(); break;
    case MfxOwner::Tone: data = InitialTone(); break;
    // A drum kit starts from its own first block in the instrument data.
    case MfxOwner::DrumKit: data = inst.DrumKits[static_cast<std::size_t>(inst.Current.CurrentDrumKit)].Blocks[0]; break;
  }
  // A start record of the wrong size fails, and the caller puts the shown values back.
  if (data.size() != BlockSize(place.block)) return false;
  std::copy(m_working.begin(), m_working.end(), data.begin() + static_cast<std::ptrdiff_t>(place.offset));
  return m_model.FillBlock(place.block, data, this, what);
}

// ---- edits

void MfxEditor::ChooseType(int type) {
  // Types outside the list are ignored.
  if (type < 0 || type >= kMfxTypeCount) return;
  // An owner that cannot hold an effect takes no edit.
  if (!EnsureOwner("MFX Type")) return ShowWorkingCopy();
  // A new type resets every parameter to that type's initial values.
  m_working = InitialMfxBlock(type);
  SetUpRows(type);
  for (int j = 1; j <= kMfxMaxParameters; ++j) ShowParameter(j);
  m_suppress = true;
  m_types->setCurrentRow(type);
  m_suppress = false;
  // The instrument sets the type's parameter defaults itself: only the type byte goes out,
  // the initial block is what it now holds.
  const MfxOwnerPlace place = Place();
  m_model.SetWithFollowers({place.block, place.offset}, m_working, this, "MFX Type");
}

bool MfxEditor::EditParameter(int number, int value) {
  // Parameters beyond the shown type's count are refused.
  if (number < 1 || number > MfxParameterCount(m_rowsType)) return false;
  const auto parameter = MfxParameterDescriptor(m_rowsType, number);
  // Values are clamped to the parameter's range: with a maximum of 100, 130 becomes 100.
  value = std::clamp(value, 0, parameter->maximum);
  const auto at = static_cast<std::size_t>(number);
  // An unchanged value writes nothing and returns false.
  if (m_working[at] == value) return false;
  if (!EnsureOwner("MFX Parameter")) {
    ShowWorkingCopy();
    return false;
  }
  m_working[at] = static_cast<std::uint8_t>(value);
  ShowParameter(number);
  const MfxOwnerPlace place = Place();
  // The parameter's byte sits at the owner's offset plus its number.
  return m_model.SetByte({place.block, place.offset + at}, static_cast<std::uint8_t>(value), this);
}

// Gives the gesture helper the parameter's current and initial values with their texts, its range,
// its label and a reader for typed text; parameters the type lacks give nothing.
std::optional<ValueGestures::Facts> MfxEditor::ParameterFacts(int number) const {
  if (number < 1 || number > MfxParameterCount(m_rowsType)) return std::nullopt;
  const auto parameter = MfxParameterDescriptor(m_rowsType, number);
  if (!parameter) return std::nullopt;
  const int rule = parameter->textRule;
  const auto text = [rule](int value) { return MfxValueText(rule, value); };
  ValueGestures::Facts facts;
  facts.value = m_working[static_cast<std::size_t>(number)];
  facts.maximum = parameter->maximum;
  facts.initial = parameter->initial;
  facts.label = Q(parameter->label).trimmed();
  facts.text = QString::fromStdString(text(*facts.value));
  facts.initialText = QString::fromStdString(text(parameter->initial));
  // Parameters of the same rule and range mean the same values, whatever their type.
  facts.kindKey = "mfx:" + std::to_string(rule) + ':' + std::to_string(parameter->maximum);
  // The reader captures label, maximum and text rule by value, so it stays valid after the type
  // changes.
  facts.read = [label = facts.label.toStdString(), maximum = parameter->maximum, text](std::string_view typed) {
    return ReadTypedValueOf(label, 0, maximum, text, typed);
  };
  return facts;
}

void MfxEditor::OnModelChange(const Change& change) {
  // The window's own edits, and any change while it is hidden, are ignored.
  if (change.origin == this || m_openState == 0) return;
  const MfxOwnerPlace place = Place();
  if (change.kind == Change::Kind::Selection) {
    // Only a selection that moves the owner is followed: the part for a tone, the drum kit for a
    // kit.
    const bool moves = (m_owner == MfxOwner::Tone && change.selection == Selection::CurrentPart) ||
                       (m_owner == MfxOwner::DrumKit && change.selection == Selection::CurrentDrumKit);
    if (moves) ShowWorkingCopy();
    return;
  }
  // Refreshes when the changed range [first, first + count) overlaps [offset, offset +
  // kMfxBlockSize): a one-byte change at offset + kMfxBlockSize - 1 counts, one at offset +
  // kMfxBlockSize does not.
  if (change.Touches(place.block) && change.first < place.offset + kMfxBlockSize &&
      change.first + change.count > place.offset)
    ShowWorkingCopy();
}

// ---- applying, copying

void MfxEditor::ApplyMfxSetEntry(const MfxSetEntry& entry) {
  // Entries of another size are ignored.
  if (entry.block.size() != kMfxBlockSize) return;
  const MfxOwnerPlace place = Place();
  // After EnsureOwner the block has its full size, so the slice copy below stays inside it.
  if (!EnsureOwner("MFX Set")) return;
  ByteString data = m_model.Block(place.block);
  std::copy(entry.block.begin(), entry.block.end(), data.begin() + static_cast<std::ptrdiff_t>(place.offset));
  // The owner's whole block goes out as one message and every view shows it.
  m_model.ReplaceBlock(place.block, data, this, "MFX Set");
  ShowWorkingCopy();
}

CopyWindow* MfxEditor::CopyEffect() {
  const MfxOwnerPlace place = Place();
  // The name is read from the owner's block at that owner's name offset, and the copied entry
  // pairs it with the working copy.
  const std::string name = NameAt(m_model.Block(place.block), MfxOwnerNameOffset(m_owner));
  return OpenCopyWindow(m_context.state, MfxEditorCopyCandidates(MfxSetEntry::Make(name, m_working).Bytes()), this);
}

PasteWindow* MfxEditor::PasteEffect() {
  return OpenPasteWindow(m_context.state, ClipKind::MultiEffect, m_owner, this);
}

// ---- window events

void MfxEditor::HookSubWindow() {
  // Hooks only when the parent is an MDI sub-window, and only once per sub-window.
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (sub == nullptr || sub == m_hooked) return;
  m_hooked = sub;
  connect(sub, &QMdiSubWindow::windowStateChanged, this, &MfxEditor::FollowActivation);
  if (QMdiArea* area = sub->mdiArea()) connect(area, &QMdiArea::subWindowActivated, this, &MfxEditor::FollowActivation);
}

void MfxEditor::FollowActivation() {
  QMdiArea* area = m_hooked ? m_hooked->mdiArea() : nullptr;
  if (area == nullptr) return;
  // Active means visible with its sub-window active in the area; Activate and Deactivate run only
  // when that changes.
  const bool active = isVisible() && area->activeSubWindow() == m_hooked;
  if (active && m_openState != 2) Activate();
  if (!active && m_openState == 2) Deactivate();
}

void MfxEditor::showEvent(QShowEvent* event) {
  HookSubWindow();
  // A window shown after being hidden takes the owner of the current mode at its next activation.
  if (m_openState == 0) {
    m_openState = 1;
    // A window opened again follows the current mode's owner.
    m_seenTarget = -1;
  }
  QWidget::showEvent(event);
  FollowActivation();
}

void MfxEditor::hideEvent(QHideEvent* event) {
  // 0 makes OnModelChange ignore changes until the window is shown again.
  m_openState = 0;
  QWidget::hideEvent(event);
}

void MfxEditor::HideWindow() {
  Deactivate();
  // The sub-window frame is hidden as well, so no empty frame is left.
  if (m_hooked) m_hooked->hide();
  hide();
}

void MfxEditor::closeEvent(QCloseEvent* event) {
  // Closing only hides the window; the set list stays.
  event->ignore();
  HideWindow();
}

void MfxEditor::changeEvent(QEvent* event) {
  // A window of its own (not inside the editor area) is active with its top-level window.
  if (event->type() == QEvent::ActivationChange && m_hooked == nullptr && isWindow())
    isActiveWindow() ? Activate() : Deactivate();
  QWidget::changeEvent(event);
}

// The context menu anywhere in the window is the edit menu, opened at the pointer.
void MfxEditor::contextMenuEvent(QContextMenuEvent* event) { m_editMenu->popup(event->globalPos()); }

}  // namespace patchora
