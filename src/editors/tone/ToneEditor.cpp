/*
 * Builds the tone editor window. The head, switch grid, bar column and envelope diagram are placed
 * from form specs bound to the editing model. Model notices and the main window's part selection
 * redraw the part number and the drum-kit state, and an empty tone becomes the initial tone
 * whenever one is shown. Arrow keys step the offset bar that the shared StepRepeat has selected,
 * and other keys are played as notes through the main window. The build order matters: the menus
 * and bars must exist before the first ShowTone and before the cutoff bar is selected.
 */
#include "editors/tone/ToneEditor.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "kit/BoundControls.h"
#include "kit/EditorForm.h"
#include "kit/EditorSupport.h"
#include "app/EditorTable.h"
#include "kit/KeyCodes.h"
#include "kit/Theme.h"
#include "app/MainWindow.h"
#include "core/BlockSizes.h"
#include "editors/tone/EnvelopeDiagram.h"
#include "files/DataFileKinds.h"
#include "midi/ReceiveCounters.h"
#include "params/PartMap.h"
#include "params/SystemMap.h"
#include "params/ToneMap.h"

namespace patchora {

namespace {

// The head's text panels look like the instrument's display.
const QString kPanelLook = QStringLiteral("display");

// The source preset tone, a text panel of the head.
const FormSpec kSourceForm{QStringLiteral("toneSourceForm"),
                           CurrentPartBlock(BlockKind::PartTone),
                           {{.offset = kToneSourceLastOffset,
                             .kind = FieldKind::Text,
                             .objectName = QStringLiteral("toneSource"),
                             .look = kPanelLook}}};

// The tone's MFX type over the part's MFX switch and the three master switches.
const FormSpec kSwitchForm{
    QStringLiteral("toneSwitches"),
    CurrentPartBlock(BlockKind::PartTone),
    {{.offset = kToneMfxOffset, .columnSpan = 2, .kind = FieldKind::Text, .objectName = QStringLiteral("toneMfx"),
      .look = kPanelLook},
     {.offset = kPartMfxSwitchOffset, .row = 1, .caption = CaptionSource::Caption,
      .block = CurrentPartBlock(BlockKind::Part)},
     {.offset = kSystemMfxSwitchOffset, .row = 1, .column = 1, .caption = CaptionSource::Caption,
      .block = FixedBlock({BlockKind::System})},
     {.offset = kSystemChorusSwitchOffset, .row = 2, .caption = CaptionSource::Caption,
      .block = FixedBlock({BlockKind::System})},
     {.offset = kSystemReverbSwitchOffset, .row = 2, .column = 1, .caption = CaptionSource::Caption,
      .block = FixedBlock({BlockKind::System})}}};

// The sends, then the offset parameters with step arrows: the LFO's, its filter switch, the
// filter's and the envelope's.
const FormSpec kBarForm{QStringLiteral("toneBars"),
                        CurrentPartBlock(BlockKind::PartTone),
                        {{.offset = kToneSendChorusOffset},
                         {.offset = kToneSendReverbOffset},
                         {.offset = kToneLfoRateOffset, .kind = FieldKind::ArrowBar},
                         {.offset = kToneLfoDepthOffset, .kind = FieldKind::ArrowBar},
                         {.offset = kToneLfoDelayOffset, .kind = FieldKind::ArrowBar},
                         {.offset = kToneLfoFilterSwitchOffset},
                         {.offset = kToneCutoffOffset, .kind = FieldKind::ArrowBar},
                         {.offset = kToneResonanceOffset, .kind = FieldKind::ArrowBar},
                         {.offset = kToneAttackOffset, .kind = FieldKind::ArrowBar},
                         {.offset = kToneDecayOffset, .kind = FieldKind::ArrowBar},
                         {.offset = kToneReleaseOffset, .kind = FieldKind::ArrowBar}}};

// Both refs are taken fresh from the current selection on each call, so they follow part changes.
BlockRef ToneBlock(const EditModel& model) { return {BlockKind::PartTone, model.Selected(Selection::CurrentPart), 0}; }
BlockRef PartBlockOf(const EditModel& model) { return {BlockKind::Part, model.Selected(Selection::CurrentPart), 0}; }

// Hiding only the widget would leave its empty MDI frame on screen, so the frame is hidden too.
void HideWindow(QWidget* window) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) sub->hide();
  window->hide();
}

}  // namespace

ToneEditor::ToneEditor(EditorContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_repeat(new StepRepeat(context.state.clock, this)) {
  setObjectName(kToneEditor);
  setWindowTitle(QStringLiteral("Tones"));
  // The window takes the keys (the computer keyboard's notes) when clicked; Tab goes to its
  // controls only.
  setFocusPolicy(Qt::ClickFocus);
  m_openState = new EditorOpenState(this, false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 6);
  layout->setSpacing(6);
  // BuildMenus must run before ShowTone at the end of the constructor, because ShowPartType uses
  // m_librarian, which the menu table sets.
  BuildMenus();
  layout->setMenuBar(m_menuBar);
  layout->addWidget(BuildHead());
  layout->addWidget(BuildSwitches());
  layout->addWidget(BuildBars());
  m_envelope = new EnvelopeDiagram(context.state.model, this);
  layout->addWidget(m_envelope);
  // This relies on BuildBars having filled m_offsets. Choosing the cutoff at the start means the
  // arrow keys have a bar to step before any bar is clicked.
  m_repeat->Select(offsetField(kToneCutoffOffset)->binding());

  m_watch = context.state.model.Observe([this](const Change& change) {
    // Only a change of the current part matters among selection changes; all others return here.
    if (change.kind == Change::Kind::Selection) {
      if (change.selection == Selection::CurrentPart) ShowPartType();
      return;
    }
    // Redraws when an edit touches the part-type byte of the current part's block.
    if (change.Covers(PartBlockOf(m_context.state.model), kPartTypeOffset)) ShowPartType();
  });
  // ShowTone rather than ShowPartType, so a newly selected part with an empty tone gets the
  // initial tone.
  connect(&context.main, &MainWindow::partSelected, this, [this] { ShowTone(); });
  // The tone overview makes way when the editor is activated.
  connect(context.main.editorArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    // Activation of another subwindow, and the null sent when none is active, leave the overview
    // alone.
    if (sub == nullptr || sub->widget() != this) return;
    if (QWidget* overview = m_context.main.builtEditorWindow(kToneOverview)) HideWindow(overview);
  });
  ShowTone();
}

ToneEditor::~ToneEditor() = default;

QWidget* ToneEditor::BuildHead() {
  EditModel& model = m_context.state.model;
  auto* head = new QWidget(this);
  auto* row = new QHBoxLayout(head);
  row->setContentsMargins(0, 0, 0, 0);
  m_partNumber = new QLabel(head);
  m_partNumber->setObjectName(QStringLiteral("partNumber"));
  m_partNumber->setAccessibleName(QStringLiteral("Part"));
  SetLook(m_partNumber, kPanelLook);
  // Fits the widest part number, "16", with 14 pixels of margin.
  m_partNumber->setMinimumWidth(m_partNumber->fontMetrics().horizontalAdvance(QStringLiteral("16")) + 14);
  m_partNumber->setAlignment(Qt::AlignCenter);

  auto* name = new ParameterBinding(model, CurrentPartBlock(BlockKind::PartTone), kToneNameOffset, this);
  m_name = new QLabel(QStringLiteral("TONE"), head);
  m_name->setObjectName(QStringLiteral("toneName"));
  SetLook(m_name, kPanelLook);
  // Sized for twelve of the widest letter, so a full name doesn't shift the row.
  m_name->setMinimumWidth(m_name->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMMMM")));
  m_name->setAccessibleName(name->label());
  m_name->setToolTip(QStringLiteral("Rename"));
  // Reached by Tab; F2 or Enter renames, as a double click does.
  m_name->setFocusPolicy(Qt::StrongFocus);
  m_name->setAccessibleDescription(QStringLiteral("F2 or Enter renames"));
  m_name->installEventFilter(this);
  // The text changes only when the binding yields a value, so without one the panel keeps "TONE"
  // or its previous name.
  const auto drawName = [this, name] {
    if (name->value()) m_name->setText(name->text());
  };
  connect(name, &ParameterBinding::refresh, m_name, drawName);
  drawName();
  m_renameBox = new QLineEdit(this);
  m_renameBox->setObjectName(QStringLiteral("renameBox"));
  // Caps typing at the stored name length, so SetName never gets a longer string from the box.
  m_renameBox->setMaxLength(static_cast<int>(kNameLength));
  m_renameBox->setAccessibleName(name->label());
  m_renameBox->hide();
  // editingFinished can arrive again when hiding takes focus from the box; CommitRename's
  // visibility check makes the second arrival do nothing.
  connect(m_renameBox, &QLineEdit::editingFinished, this, &ToneEditor::CommitRename);

  // The form has one Text field, so front() is that field and its control is a label. A null
  // layout leaves the placing to the row below.
  m_source = qobject_cast<QLabel*>(PlaceForm(kSourceForm, model, nullptr, head).front().control);
  // A panel the keyboard reaches, so a screen reader reads it in its turn.
  m_source->setFocusPolicy(Qt::StrongFocus);

  m_select = new QPushButton(QStringLiteral("SELECT"), head);
  m_select->setObjectName(QStringLiteral("selectButton"));
  // SELECT shows the tone banks grid so another tone can be picked.
  connect(m_select, &QPushButton::clicked, this, [this] { m_context.main.SwitchMode(kModeToneGrid); });
  m_write = new QPushButton(QStringLiteral("WRITE"), head);
  m_write->setObjectName(QStringLiteral("writeButton"));
  m_write->setToolTip(QStringLiteral("Write Tone To RS"));
  connect(m_write, &QPushButton::clicked, this, &ToneEditor::WriteTone);
  m_drumKit = new QLabel(QStringLiteral("D R U M   K I T"), head);
  m_drumKit->setObjectName(QStringLiteral("drumKitLabel"));
  SetLook(m_drumKit, QStringLiteral("drumKitCaption"));
  m_drumKit->hide();

  row->addWidget(m_partNumber);
  row->addWidget(m_name);
  row->addWidget(m_source, 1);
  row->addWidget(m_select);
  row->addWidget(m_drumKit);
  row->addWidget(m_write);
  return head;
}

QWidget* ToneEditor::BuildSwitches() {
  EditModel& model = m_context.state.model;
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  for (const PlacedField& field : PlaceForm(kSwitchForm, model, grid, box)) {
    // Of the switch form's fields, only the MFX type is a Text field; the rest are switches.
    if (field.declared->kind == FieldKind::Text) {
      m_mfx = qobject_cast<QLabel*>(field.control);
      m_mfx->setToolTip(CaptionOf(*field.binding, CaptionSource::Caption));
      m_mfx->setCursor(Qt::PointingHandCursor);
      // Enter or Space opens the effect, as a click does.
      m_mfx->setFocusPolicy(Qt::StrongFocus);
      m_mfx->installEventFilter(this);
    } else {
      // A fixed size stops the grid from stretching the switches.
      field.control->setFixedSize(field.control->sizeHint());
    }
  }
  return box;
}

QWidget* ToneEditor::BuildBars() {
  EditModel& model = m_context.state.model;
  auto* box = new QWidget(this);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(3);
  // Every arrow bar shares one StepRepeat and one thumb highlight, so the repeat always has a
  // single selected bar.
  for (const PlacedField& placed : PlaceForm(kBarForm, model, column, box, {m_repeat, &m_highlight})) {
    if (auto* arrows = qobject_cast<ArrowBarField*>(placed.widget)) {
      // Keyed by byte offset, for offsetField and for the arrow keys.
      m_offsets[placed.declared->offset] = arrows;
      continue;
    }
    // The non-arrow fields are the two sends, whose control is a ValueControl, and the LFO filter
    // switch.
    auto* field = qobject_cast<BoundField*>(placed.widget);
    if (auto* bar = qobject_cast<ValueControl*>(field->control())) {
      // The sends, lined up with the offset bars, whose captions are followed by an arrow.
      bar->setFixedWidth(bar->sizeHint().width());
      // A default tool button's width plus 2 stands for the step arrow that follows the captions
      // of the offset bars.
      const int arrow = QToolButton().sizeHint().width() + 2;
      // As wide as the widest caption of the column, the cutoff's.
      const std::string_view widest = ToneMap()[kToneCutoffOffset].label;
      // Caption width = cutoff label width + 8 + arrow, so the send bars start where the offset
      // bars do.
      field->title()->setMinimumWidth(
          field->title()->fontMetrics().horizontalAdvance(QString::fromUtf8(widest.data(), static_cast<qsizetype>(widest.size()))) +
          8 + arrow);
    } else {
      // The LFO filter switch.
      field->control()->setToolTip(QStringLiteral("On/OFF"));
      field->control()->setFixedSize(field->control()->sizeHint());
    }
    // The spacer keeps each row's controls packed to the left.
    field->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));
  }
  return box;
}

int ToneEditor::CurrentPartType() const {
  const ByteString& part = m_context.state.model.Block(PartBlockOf(m_context.state.model));
  // A part block of the wrong size counts as type 0, a tone. Types 1 and 2 are the two drum kits.
  return part.size() == kPartSize ? part[kPartTypeOffset] : 0;
}

ArrowBarField* ToneEditor::offsetField(std::size_t byte) const {
  const auto it = m_offsets.find(byte);
  // Null for any offset that isn't an arrow bar, such as the sends or the filter switch.
  return it == m_offsets.end() ? nullptr : it->second;
}

void ToneEditor::ShowTone() {
  // The tone is made valid before the part type is drawn.
  EnsureTone();
  ShowPartType();
}

void ToneEditor::EnsureTone() {
  EditModel& model = m_context.state.model;
  const BlockRef tone = ToneBlock(model);
  // Nothing received yet: the part plays the initial tone, and the buffer keeps it.
  model.EnsureBlock(tone, this);
}

void ToneEditor::ShowPartType() {
  const int type = CurrentPartType();
  // For example, type 2 (DRUM KIT 2) hides SELECT and the librarian entry and shows the drum-kit
  // caption.
  const bool drums = type == 1 || type == 2;
  // Parts are shown counted from 1: selection 0 shows "1".
  m_partNumber->setText(QString::number(m_context.state.model.Selected(Selection::CurrentPart) + 1));
  m_select->setVisible(!drums);
  m_librarian->setVisible(!drums);
  m_drumKit->setVisible(drums);
}

void ToneEditor::StartNameEdit() { StartRename(this, m_name, m_renameBox); }

void ToneEditor::CommitRename() {
  // Makes a repeated finish signal after the box is hidden do nothing.
  if (!m_renameBox->isVisible()) return;
  m_renameBox->hide();
  setFocusPolicy(Qt::ClickFocus);
  // Focus goes back to the name panel, so a keyboard user stays where the rename started.
  m_name->setFocus();
  m_context.state.model.SetName(ToneBlock(m_context.state.model), m_renameBox->text().toStdString(), this);
}

namespace {

// The keys that do what a click does on a panel the keyboard reached: F2 and Enter rename the
// tone, Enter and Space open its effect.
bool IsRenameKey(const QKeyEvent& key) {
  // Any modifier disqualifies the key here, keypad flag included, while IsPressKey ignores the
  // keypad flag.
  return key.modifiers() == Qt::NoModifier &&
         (key.key() == Qt::Key_F2 || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter);
}
bool IsPressKey(const QKeyEvent& key) {
  // With the keypad flag masked out, keypad Enter opens the effect like Return.
  return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
         (key.key() == Qt::Key_Space || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter);
}

}  // namespace

bool ToneEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_name && event->type() == QEvent::MouseButtonDblClick) {
    StartNameEdit();
    return true;
  }
  // F2 is the menus' MIDI setup elsewhere; on the name it renames.
  if (watched == m_name && event->type() == QEvent::ShortcutOverride && IsRenameKey(*static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  if (watched == m_name && event->type() == QEvent::KeyPress && IsRenameKey(*static_cast<QKeyEvent*>(event))) {
    StartNameEdit();
    return true;
  }
  if (watched == m_mfx && event->type() == QEvent::KeyPress && IsPressKey(*static_cast<QKeyEvent*>(event))) {
    // Holding the key opens the effect once; the repeats are still consumed.
    if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) OpenEffect();
    return true;
  }
  if (watched == m_mfx && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    OpenEffect();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void ToneEditor::keyPressEvent(QKeyEvent* event) {
  // Ctrl combinations go to the base handler, which leaves them for the parent and the menu
  // shortcuts.
  if (event->modifiers() & Qt::ControlModifier) return QWidget::keyPressEvent(event);
  // Accepted before anything else, so no other key travels up to the parent.
  event->accept();
  if (event->key() == Qt::Key_Escape) {
    // Closing leads to closeEvent, which also closes the main window.
    close();
    return;
  }
  const bool down = event->key() == Qt::Key_Left || event->key() == Qt::Key_Down;
  const bool up = event->key() == Qt::Key_Right || event->key() == Qt::Key_Up;
  if (down || up) {
    // The repeat timer steps while the key is held; the key's own repeats are not steps.
    if (event->isAutoRepeat()) return;
    // Only the arrow bar whose binding is the repeat's selected one gets the press. If none
    // matches, the key does nothing.
    for (const auto& [offset, field] : m_offsets)
      if (field->binding() == m_repeat->selected()) field->PressArrow(up ? StepDirection::Up : StepDirection::Down);
    return;
  }
  // Every other key is the computer keyboard's; typed characters go nowhere else.
  const int code = PlayerKeyCode(*event);
  // A code of 0 marks a key that isn't a player key. The Shift state goes along with the note.
  if (code != 0 && m_context.main.keyPressed) m_context.main.keyPressed(code, (event->modifiers() & Qt::ShiftModifier) != 0);
}

void ToneEditor::keyReleaseEvent(QKeyEvent* event) {
  event->accept();
  if (event->isAutoRepeat()) return;
  // Any real release stops the step repeat, not only an arrow's release.
  m_repeat->Release();
  if (const int code = PlayerKeyCode(*event); code != 0 && m_context.main.keyReleased) m_context.main.keyReleased(code);
}

void ToneEditor::showEvent(QShowEvent* event) {
  // Refreshes on each show, since the part or its tone may have changed while hidden.
  ShowTone();
  QWidget::showEvent(event);
}

void ToneEditor::closeEvent(QCloseEvent* event) {
  // Closing the tone editor closes the program's main window.
  event->accept();
  // The main window's close may close this editor again; the flag keeps that second close from
  // queuing another.
  if (m_closing) return;
  m_closing = true;
  // Deferred until this event returns. The main window is the context, so the call is dropped if
  // that window is destroyed first.
  QTimer::singleShot(0, &m_context.main, [main = &m_context.main] { main->close(); });
}

QWidget* MakeToneEditor(EditorContext& context) { return new ToneEditor(context); }

}  // namespace patchora
