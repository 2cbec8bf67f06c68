/*
 * Builds the "Performance" window from framed areas: a name area, the multi-effect, chorus,
 * reverb, keyboard, controls, arpeggio and the sixteen part lines. Most rows are declared as
 * FormSpecs, and PlaceArea turns each one into controls, records them by byte offset in
 * m_choiceLabels, m_sliderLabels and m_controls, and connects their presses. One pop-up slider
 * serves every number. BindSlider attaches it to a label, and most commands and presses put it
 * away first. Model change notices go to OnModelChange; bursts of notices that affect the part
 * labels or the current performance line are folded into one redraw per turn by two OncePerTurn
 * objects. Showing or activating the window reads the keyboard's part and redraws the whole window
 * through ShowPerformanceCommon.
 */
#include "editors/performance/PerformanceWindow.h"
#include "editors/performance/PartGridModel.h"

#include <QDockWidget>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppState.h"
#include "kit/BoundControls.h"
#include "kit/ChoiceLabel.h"
#include "kit/ClickableLabel.h"
#include "kit/EditorForm.h"
#include "kit/EditorSupport.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "kit/PopupSlider.h"
#include "kit/Theme.h"
#include "kit/ValueControl.h"
#include "core/BlockSizes.h"
#include "core/Dumps.h"
#include "editors/arpeggio/ArpeggiatorWindow.h"
#include "editors/clipboard/ClipboardWindows.h"
#include "app/EditorMenus.h"
#include "editors/effects/MfxEditor.h"
#include "editors/viewer/PatchViewer.h"
#include "model/BufferMessages.h"
#include "model/PerformanceBlocks.h"
#include "editors/library/WriteToLocationWindow.h"
#include "midi/ReceiveCounters.h"
#include "params/PartMap.h"
#include "params/PerformanceMap.h"
#include "params/SystemMap.h"
#include "editors/catalogue/FindWindow.h"
#include "editors/compare/CompareWindow.h"

namespace patchora {

namespace {

// The two blocks the forms bind to. The system block supplies only the master effect switches.
const BlockRef kCommon{BlockKind::PerformanceCommon};
const BlockRef kSystem{BlockKind::System};
// Part lines in the theme's part line colour, the keyboard part's line in its selected colour
// (state "chosen").
const QString kPartLineLook = QStringLiteral("partLine");
// Labels that open another window (the multi-effect's type, the arpeggio lists): the opener
// look; the arpeggio labels in its open colour while the arpeggiator they open is shown.
const QString kOpenerLook = QStringLiteral("opener");

// The values the pop-up slider edits: the value look, bold while the slider is theirs
// (state "chosen").
const QString kSliderValueLook = QStringLiteral("value");

// The rows of the areas. Captions are the map's labels without their group (the area's
// caption names it); choices offer the map's pop-up menus; numbers are value labels the
// pop-up slider edits, the arpeggio's lists labels that open the arpeggiator.
FieldSpec ChoiceRow(std::size_t offset, int row, CaptionSource caption = CaptionSource::Bare) {
  // With no caption the choice also spans the caption's column, two columns in all.
  if (caption == CaptionSource::None)
    return {.offset = offset, .row = row, .columnSpan = 2, .kind = FieldKind::Choice, .caption = caption};
  return {.offset = offset, .row = row, .kind = FieldKind::Choice, .caption = caption};
}
// PlaceArea connects presses on these labels and their captions to BindSlider.
FieldSpec SliderRow(std::size_t offset, int row) {
  return {.offset = offset, .row = row, .kind = FieldKind::ValueLabel, .caption = CaptionSource::Bare,
          .look = kSliderValueLook};
}
// The look only styles these labels. PlaceArea tells arpeggio rows from slider rows by the
// parameter's edit kind, not by this look.
FieldSpec ArpeggioRow(std::size_t offset, int row) {
  return {.offset = offset, .row = row, .kind = FieldKind::ValueLabel, .caption = CaptionSource::Bare,
          .look = kOpenerLook};
}
FieldSpec SwitchRow(std::size_t offset, int row, BlockResolver block = {}) {
  // The master switches are the system's; the window spells their captions out.
  const CaptionSource caption = block ? CaptionSource::Caption : CaptionSource::Bare;
  return {.offset = offset, .row = row, .kind = FieldKind::Control, .caption = caption, .block = std::move(block),
          .alignment = Qt::AlignLeft};
}
// The slider rows of a range, from row `row` on.
void AddSliderRows(std::vector<FieldSpec>& fields, const OffsetRange& range, int row) {
  // Consecutive rows from `row`. Example: row 1 and a range of three gives rows 1, 2 and 3.
  for (std::size_t i = 0; i < range.size(); ++i) fields.push_back(SliderRow(range.at(i), row + static_cast<int>(i)));
}

// Row 0 is left free for the type label that BuildEffectArea places before this form.
const FormSpec& EffectForm() {
  // Row 0 is the multi-effect's type, which opens the effects editor.
  static const FormSpec form{QStringLiteral("performanceEffect"), FixedBlock(kCommon),
                             {ChoiceRow(kCommonMfxSourceOffset, 1),
                              SwitchRow(kSystemMfxSwitchOffset, 2, FixedBlock(kSystem)),
                              {.offset = kCommonMfxSendChorusOffset, .row = 3, .columnSpan = 2},
                              {.offset = kCommonMfxSendReverbOffset, .row = 4, .columnSpan = 2}}};
  return form;
}

const FormSpec& ChorusForm() {
  // Built once by a lambda, because the slider rows come from a range whose size the code reads.
  static const FormSpec form = [] {
    FormSpec f{QStringLiteral("performanceChorus"), FixedBlock(kCommon),
               {ChoiceRow(kCommonChorusTypeOffset, 0, CaptionSource::None)}};
    AddSliderRows(f.fields, kCommonChorusSliders, 1);
    // The system switch goes on the first row after the last slider. With three sliders that is
    // row 1 + 3 = 4.
    f.fields.push_back(SwitchRow(kSystemChorusSwitchOffset, 1 + static_cast<int>(kCommonChorusSliders.size()),
                                 FixedBlock(kSystem)));
    return f;
  }();
  return form;
}

const FormSpec& ReverbForm() {
  static const FormSpec form = [] {
    FormSpec f{QStringLiteral("performanceReverb"), FixedBlock(kCommon),
               {ChoiceRow(kCommonReverbTypeOffset, 0, CaptionSource::None)}};
    AddSliderRows(f.fields, kCommonReverbSliders, 1);
    // Laid out the same way as the chorus: type on row 0, sliders from row 1, the system switch
    // after them.
    f.fields.push_back(SwitchRow(kSystemReverbSwitchOffset, 1 + static_cast<int>(kCommonReverbSliders.size()),
                                 FixedBlock(kSystem)));
    return f;
  }();
  return form;
}

const FormSpec& KeyboardForm() {
  // Only the keyboard mode row spells out its full caption; the other rows use the bare label.
  static const FormSpec form{QStringLiteral("performanceKeyboard"), FixedBlock(kCommon),
                             {ChoiceRow(kCommonKeyboardModeOffset, 0, CaptionSource::Caption),
                              ChoiceRow(kCommonTransmitChannelOffset, 1),
                              SliderRow(kCommonTransposeOffset, 2),
                              SwitchRow(kCommonTransposeSwitchOffset, 3),
                              SliderRow(kCommonSplitPointOffset, 4),
                              ChoiceRow(kCommonUpperPartOffset, 5),
                              ChoiceRow(kCommonLowerPartOffset, 6)}};
  return form;
}

// The arpeggio area's two columns.
const std::array<FormSpec, 2>& ArpeggioForms() {
  // Two forms for the two columns of one area. BuildArpeggioArea places them side by side in the
  // same box.
  static const std::array<FormSpec, 2> forms{
      FormSpec{QStringLiteral("performanceArpeggio"), FixedBlock(kCommon),
               {SwitchRow(kCommonArpeggioSwitchOffset, 0),
                ArpeggioRow(kCommonArpStyleOffset, 1),
                ArpeggioRow(kCommonArpMotifOffset, 2),
                ArpeggioRow(kCommonArpBeatPatternOffset, 3),
                SliderRow(kCommonTempoOffset, 4)}},
      FormSpec{QStringLiteral("performanceArpeggioRates"), FixedBlock(kCommon),
               {ChoiceRow(kCommonOctaveRangeOffset, 0),
                SliderRow(kCommonKeyVelocityOffset, 1),
                SliderRow(kCommonShuffleRateOffset, 2),
                SliderRow(kCommonAccentRateOffset, 3),
                ChoiceRow(kCommonSyncSourceOffset, 4)}}};
  return forms;
}

const FormSpec& ControlsForm() {
  // One choice row for each assign offset, rows 0 upwards in the range's order.
  static const FormSpec form = [] {
    FormSpec f{QStringLiteral("performanceControls"), FixedBlock(kCommon), {}};
    for (std::size_t i = 0; i < kCommonAssigns.size(); ++i)
      f.fields.push_back(ChoiceRow(kCommonAssigns.at(i), static_cast<int>(i)));
    return f;
  }();
  return form;
}

// Returns the frame and passes its grid back through `grid`, which callers then fill with their
// rows.
QGroupBox* Area(const QString& caption, QGridLayout*& grid) {
  auto* box = new QGroupBox(caption);
  grid = new QGridLayout(box);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setVerticalSpacing(2);
  return box;
}

}  // namespace

PerformanceWindow::PerformanceWindow(AppState& state, MainWindow& main, QWidget* parent)
    : QWidget(parent), m_state(state), m_main(main), m_open(new EditorOpenState(this, false)),
      m_thumbs(std::make_unique<ThumbHighlight>()) {
  setWindowTitle(QStringLiteral("Performance"));
  // The window paints its own background.
  setAutoFillBackground(true);
  // Framed areas with their captions in the theme's caption colour.
  SetLook(this, QStringLiteral("areas"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(6, 0, 6, 6);
  // One slider for every area. It is created before the menus and areas, which connect commands to
  // it.
  m_slider = new PopupSlider(state.model, this);
  column->setMenuBar(BuildMenus());
  auto* areas = new QGridLayout;
  areas->addWidget(BuildNameArea(), 0, 0, 1, 2);
  areas->addWidget(BuildEffectArea(), 0, 2, 1, 2);
  areas->addWidget(BuildChorusArea(), 1, 0);
  areas->addWidget(BuildReverbArea(), 1, 1);
  areas->addWidget(BuildKeyboardArea(), 1, 2);
  areas->addWidget(BuildControlsArea(), 1, 3);
  areas->addWidget(BuildArpeggioArea(), 2, 0, 1, 2);
  areas->addWidget(BuildPartsArea(), 2, 2, 1, 2);
  column->addLayout(areas);
  // Raised above the areas, which are its siblings, so it is drawn over them.
  m_slider->raise();
  // Many part or tone notices in one turn end in a single redraw of all sixteen lines.
  m_partLabelsDue = std::make_unique<OncePerTurn>([this] {
    for (int p = 0; p < kPartCount; ++p) ShowPerformancePartLabel(p);
  });
  m_currentLineDue = std::make_unique<OncePerTurn>([this] { ShowCurrentPerformanceLine(); });
  m_watch = state.model.Observe([this](const Change& change) { OnModelChange(change); });
  // Keys play the computer keyboard; typed characters go nowhere (the rename box keeps its own).
  installEventFilter(&main);
  // Must be set before ShowPerformanceCommon, whose PaintPartLines marks this part.
  m_keyboardPart = PlayedPart();
  ShowPerformanceCommon();
}

PerformanceWindow::~PerformanceWindow() = default;

int PerformanceWindow::openState() const { return m_open->value(); }

// All three lookups return null for an offset that was never recorded.
ClickableLabel* PerformanceWindow::sliderLabel(std::size_t offset) const {
  const auto it = m_sliderLabels.find(offset);
  return it == m_sliderLabels.end() ? nullptr : it->second;
}

ChoiceLabel* PerformanceWindow::choiceLabel(std::size_t offset) const {
  const auto it = m_choiceLabels.find(offset);
  return it == m_choiceLabels.end() ? nullptr : it->second;
}

QWidget* PerformanceWindow::control(std::size_t offset) const {
  const auto it = m_controls.find(offset);
  return it == m_controls.end() ? nullptr : it->second;
}

QWidget* PerformanceWindow::BuildMenus() {
  auto* bar = new QMenuBar(this);
  MainWindow& main = m_main;
  // Most commands first put away the pop-up slider.
  const auto hideSliderThen = [this](std::function<void()> action) -> std::function<void()> {
    if (!action) return {};
    return [this, action] {
      m_slider->Dismiss();
      action();
    };
  };
  // The same wrapping for a whole menu item built elsewhere.
  const auto hidingSlider = [&](MenuItem item) {
    item.command = hideSliderThen(std::move(item.command));
    return item;
  };
  // Holds a reference to the link's handler, so a handler assigned after the menus are built is
  // still called. Nothing happens while it is unset.
  const auto transfer = [](const std::function<void(TransferKind)>& opener, TransferKind kind) -> std::function<void()> {
    return [&opener, kind] {
      if (opener) opener(kind);
    };
  };
  // The load and save windows open with "Performance User Bank" ticked.
  constexpr int kPerformanceBankChoice = 2;

  MenuTable* table = MenuTable::Build(
      bar, this,
      {Submenu(QStringLiteral("&File"),
               {{.text = QStringLiteral("&Load RS Data File"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_O),
                 .command = [this] {
                   // The first argument is false for Load and true for Save; both open with the
                   // same bank choice.
                   if (m_state.files.openDataFileWindow) m_state.files.openDataFileWindow(false, kPerformanceBankChoice);
                 }},
                {.text = QStringLiteral("&Save RS Data File"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_S),
                 .command = [this] {
                   if (m_state.files.openDataFileWindow) m_state.files.openDataFileWindow(true, kPerformanceBankChoice);
                 }},
                {.text = QStringLiteral("RS-Buffer Library"),
                 .command = hideSliderThen([&main] { main.ShowEditorWindow(kBufferLibrary); })},
                {.text = QStringLiteral("&Patch Viewer"), .shortcut = QKeySequence(Qt::SHIFT | Qt::Key_F1),
                 .command = hideSliderThen([&main] { OpenPatchViewer(main); }), .keys = KeyScope::Shown},
                MenuSeparator(),
                {.text = QStringLiteral("E&xit"), .command = [this, &main] {
                   // Hides the sub-window frame unless the parent is the main window itself, then
                   // this window and the main window's grid dock.
                   m_slider->Dismiss();
                   if (auto* frame = parentWidget(); frame && frame != &main) frame->hide();
                   hide();
                   main.gridDock()->hide();
                 }}}),
       Submenu(QStringLiteral("&Edit"),
               WithSoundItems({{.text = QStringLiteral("&Copy"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_C),
                                .command = hideSliderThen([this] { Copy(); })},
                               {.text = QStringLiteral("&Paste"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_V),
                                .command = hideSliderThen([this] { Paste(); })},
                               MenuSeparator(),
                               CompareMenuItem(main, CompareKind::Performance),
                               FindSimilarMenuItem(main, SoundKind::Performance)},
                              &main, kPerformanceEditor),
               QStringLiteral("performanceEditMenu")),
       Submenu(QStringLiteral("&Midi"),
               {{.text = QStringLiteral("&Get Performance Buffer"), .shortcut = QKeySequence(Qt::Key_F4),
                 .command = [this, &main] {
                   m_slider->Dismiss();
                   // The part lines are emptied before a receive. ShowPerformancePartLabel draws a
                   // line again only once its whole part block is there.
                   for (ClickableLabel* line : m_partLines) line->clear();
                   if (m_state.link.startReceive) m_state.link.startReceive(TransferKind::BufferPerformance);
                 }},
                {.text = QStringLiteral("&Send Performance Buffer"), .shortcut = QKeySequence(Qt::Key_F9),
                 .command = [this] {
                   const std::vector<ByteString> messages = PerformanceBufferMessages(m_state.image());
                   if (m_state.link.sendMessages && !messages.empty()) m_state.link.sendMessages(messages);
                 }},
                {.text = QStringLiteral("Write Performane"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_W),
                 .command = hideSliderThen([this] { WriteToLocation(m_state, UserLocationKind::Performance, this); })},
                MenuSeparator(),
                {.text = QStringLiteral("Get RS Buffer"),
                 .command = hideSliderThen(transfer(m_state.link.openReceiveWindow, TransferKind::AllBuffer))},
                {.text = QStringLiteral("Send RS Buffer"),
                 .command = hideSliderThen(transfer(m_state.link.openTransmitWindow, TransferKind::AllBuffer))},
                {.text = QStringLiteral("Receive RS Data"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_R),
                 .command = [this, &main] {
                   m_slider->Dismiss();
                   // The main window switches to the performance grid first; then the receive
                   // window opens for the performance bank.
                   main.SwitchMode(kModePerformanceGrid);
                   if (m_state.link.openReceiveWindow) m_state.link.openReceiveWindow(TransferKind::PerformanceBank);
                 }},
                {.text = QStringLiteral("Transmit Data"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_T),
                 .command = [this, &main] {
                   m_slider->Dismiss();
                   // Same order as Receive RS Data, with the transmit window.
                   main.SwitchMode(kModePerformanceGrid);
                   if (m_state.link.openTransmitWindow) m_state.link.openTransmitWindow(TransferKind::PerformanceBank);
                 }},
                MenuSeparator(),
                {.text = QStringLiteral("&Midi Setup"), .shortcut = QKeySequence(Qt::Key_F2),
                 .command = hideSliderThen([&main] { emit main.midiSetupRequested(); })}}),
       Submenu(QStringLiteral("&View"),
               {{.text = QStringLiteral("&Parts"), .shortcut = QKeySequence(Qt::Key_F11),
                 .command = hideSliderThen([&main] {
                   // The part editor's frame is shown and raised with it, and the window is made
                   // active. Nothing happens if it does not exist.
                   if (QWidget* parts = main.editorWindow(kPartEditor)) {
                     if (auto* frame = parts->parentWidget()) frame->show();
                     parts->show();
                     if (auto* frame = parts->parentWidget()) frame->raise();
                     parts->activateWindow();
                   }
                 })},
                {.text = QStringLiteral("Performance Bank"), .shortcut = QKeySequence(Qt::Key_F3),
                 .command = hideSliderThen([&main] { main.SwitchMode(kModePerformanceGrid); })},
                {.text = QStringLiteral("&Effect"), .shortcut = QKeySequence(Qt::Key_F12),
                 .command = hideSliderThen([this] { OpenEffect(); })},
                {.text = QStringLiteral("Arpeggio"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_A),
                 .command = [this] { OpenArpeggiator(); }},
                hidingSlider(ModeItem(main, QStringLiteral("&System"), kSystemEditor)),
                hidingSlider(ModeItem(main, QStringLiteral("Tones"), kToneEditor)),
                hidingSlider(ModeItem(main, QStringLiteral("&Drum Kits"), kDrumKitEditor))}),
       {.text = QStringLiteral("LIBRARIAN"),
        .command = hideSliderThen([&main] { main.ShowEditorWindow(kPerformanceLibrary); })},
       {.text = QStringLiteral("MIXER"), .command = [&main] { main.ToggleMixer(); }, .name = QStringLiteral("mixerEntry")}});
  // The same Edit menu on a right click in the window.
  QMenu* edit = table->menu(QStringLiteral("performanceEditMenu"));
  // A right click pops up the Edit menu the table built, at the click's screen position.
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this, edit](const QPoint& at) { edit->popup(mapToGlobal(at)); });
  return bar;
}

void PerformanceWindow::PlaceArea(const FormSpec& form, QGridLayout* grid, QWidget* box) {
  // Each placed field is sorted by its declared kind, and its control is recorded under its byte
  // offset.
  for (const PlacedField& field : PlaceForm(form, m_state.model, grid, box, {.highlight = m_thumbs.get()})) {
    const std::size_t offset = field.declared->offset;
    const bool common = field.binding->block().kind == BlockKind::PerformanceCommon;
    switch (field.declared->kind) {
      case FieldKind::Choice: {
        auto* label = static_cast<ChoiceLabel*>(field.control);
        // A press on any choice puts the slider away.
        connect(label, &ClickableLabel::pressed, this, [this] { m_slider->Dismiss(); });
        // The keyboard mode and the MFX source keep their text for a stored value past their menus.
        if (offset == kCommonKeyboardModeOffset || offset == kCommonMfxSourceOffset)
          label->SetHighestShown(field.binding->param().max);
        // The octave range stays orange while its menu is open, as the arpeggio labels beside it.
        label->SetKeepsColour(offset == kCommonOctaveRangeOffset);
        m_choiceLabels[offset] = label;
        break;
      }
      case FieldKind::ValueLabel: {
        auto* value = static_cast<ClickableLabel*>(field.control);
        auto* title = static_cast<ClickableLabel*>(field.caption);
        // Arpeggiator parameters open the arpeggiator from either label. Their value labels are
        // kept in m_arpeggioLabels so PaintArpeggioLabels can colour them.
        if (field.binding->param().edit == EditKind::Arpeggiator) {
          // The arpeggiator's own window chooses these.
          for (ClickableLabel* l : {title, value})
            connect(l, &ClickableLabel::pressed, this, &PerformanceWindow::OpenArpeggiator);
          m_arpeggioLabels.push_back(value);
          m_controls[offset] = value;
        } else {
          for (ClickableLabel* l : {title, value})
            connect(l, &ClickableLabel::pressed, this, [this, offset] { BindSlider(offset); });
          // Only these labels can take the slider (sliderLabel, BindSlider).
          m_sliderLabels[offset] = value;
        }
        break;
      }
      default:
        // Controls bound to the system block are not recorded, so m_controls holds common-block
        // offsets only.
        if (common) m_controls[offset] = field.control;
        break;
    }
  }
}

QWidget* PerformanceWindow::BuildNameArea() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 8, 0, 0);
  m_name = new ClickableLabel(QStringLiteral("Performance"));
  m_name->setObjectName(QStringLiteral("namePanel"));
  m_name->setAccessibleName(QStringLiteral("Performance Name"));
  m_name->setToolTip(QStringLiteral("Double-click to rename"));
  m_name->setFrameShape(QFrame::Panel);
  m_name->setFrameShadow(QFrame::Sunken);
  SetLook(m_name, QStringLiteral("name"));
  m_renameBox = new QLineEdit(this);
  m_renameBox->setObjectName(QStringLiteral("renameBox"));
  m_renameBox->setMaxLength(static_cast<int>(kNameLength));
  m_renameBox->setAccessibleName(QStringLiteral("Performance Name"));
  m_renameBox->hide();
  // A single press puts the slider away and redraws the whole common block.
  connect(m_name, &ClickableLabel::pressed, this, [this] {
    m_slider->Dismiss();
    ShowPerformanceCommon();
  });
  connect(m_name, &ClickableLabel::doubleClicked, this, [this] {
    // Surrounding spaces of the stored name are trimmed before the rename box takes the text.
    m_name->setText(m_name->text().trimmed());
    StartRename(this, m_name, m_renameBox);
  });
  // The rename ends in CommitRename, which is guarded against being run twice.
  connect(m_renameBox, &QLineEdit::editingFinished, this, &PerformanceWindow::CommitRename);
  m_currentLine = new QLabel;
  m_currentLine->setObjectName(QStringLiteral("currentPerformance"));
  const std::string_view current = SystemMap()[kSystemCurrentBankOffset].label;
  // The line's accessible name is the system map's label for the current bank.
  m_currentLine->setAccessibleName(QString::fromUtf8(current.data(), static_cast<qsizetype>(current.size())));
  SetLook(m_currentLine, QStringLiteral("note"));
  grid->addWidget(m_name, 0, 0, 1, 3);
  grid->addWidget(m_currentLine, 1, 0, 1, 3);
  const struct {
    const char* text;
    std::function<void()> action;
  } buttons[] = {
      {"EDIT",
       [this] {
         if (QWidget* parts = m_main.editorWindow(kPartEditor)) {
           if (auto* frame = parts->parentWidget()) frame->show();
           parts->show();
           if (auto* frame = parts->parentWidget()) frame->raise();
         }
       }},
      {"SELECT", [this] { m_main.SwitchMode(kModePerformanceGrid); }},
      {"WRITE", [this] { WriteToLocation(m_state, UserLocationKind::Performance, this); }},
  };
  int c = 0;
  for (const auto& b : buttons) {
    auto* button = new QPushButton(QString::fromLatin1(b.text));
    // For example "EDIT" becomes "editButton".
    button->setObjectName(QString::fromLatin1(b.text).toLower() + QStringLiteral("Button"));
    if (QLatin1String(b.text) == QLatin1String("WRITE")) SetLook(button, QStringLiteral("command"));
    if (b.action) {
      // Each button puts the slider away before its action.
      connect(button, &QPushButton::clicked, this, [this, action = b.action] {
        m_slider->Dismiss();
        action();
      });
    } else {
      button->setEnabled(false);
      button->setToolTip(kNotAvailableYet);
      SetLook(button, QStringLiteral("command"));
    }
    // The buttons go on row 2, in columns 0, 1 and 2, in the array's order.
    grid->addWidget(button, 2, c++);
  }
  return box;
}

QWidget* PerformanceWindow::BuildEffectArea() {
  QGridLayout* grid = nullptr;
  QGroupBox* box = Area(QStringLiteral("Performance Multi Effect"), grid);
  auto* type = new ClickableLabel;
  type->setObjectName(QStringLiteral("mfxTypeLabel"));
  // The binding is parented to the label and redraws it on every refresh of the multi-effect byte.
  auto* typeBinding = new ParameterBinding(m_state.model, FixedBlock(kCommon), kCommonMfxOffset, type);
  type->setAccessibleName(QStringLiteral("Performance Multi Effect"));
  type->setToolTip(QStringLiteral("Performance Multi Effect"));
  SetLook(type, kOpenerLook);
  const auto draw = [type, typeBinding] { type->setText(typeBinding->text()); };
  connect(typeBinding, &ParameterBinding::refresh, type, draw);
  // Drawn once now, before any refresh has been signalled.
  draw();
  m_controls[kCommonMfxOffset] = type;
  connect(type, &ClickableLabel::pressed, this, [this] {
    m_slider->Dismiss();
    OpenEffect();
  });
  // Row 0, spanning both columns, the row EffectForm leaves free.
  grid->addWidget(type, 0, 0, 1, 2);
  PlaceArea(EffectForm(), grid, box);
  return box;
}

QWidget* PerformanceWindow::BuildChorusArea() {
  QGridLayout* grid = nullptr;
  QGroupBox* box = Area(QStringLiteral("Chorus"), grid);
  PlaceArea(ChorusForm(), grid, box);
  return box;
}

QWidget* PerformanceWindow::BuildReverbArea() {
  QGridLayout* grid = nullptr;
  QGroupBox* box = Area(QStringLiteral("Reverb"), grid);
  PlaceArea(ReverbForm(), grid, box);
  return box;
}

QWidget* PerformanceWindow::BuildKeyboardArea() {
  QGridLayout* grid = nullptr;
  QGroupBox* box = Area(QStringLiteral("Keyboard"), grid);
  PlaceArea(KeyboardForm(), grid, box);
  return box;
}

QWidget* PerformanceWindow::BuildArpeggioArea() {
  QGridLayout* outer = nullptr;
  QGroupBox* box = Area(QStringLiteral("Arpeggio"), outer);
  // A press on the "Arpeggio" caption opens the arpeggiator too.
  box->installEventFilter(this);
  // Kept for eventFilter to test which widget was pressed and to find its caption.
  m_arpeggioBox = box;
  auto* left = new QGridLayout;
  auto* right = new QGridLayout;
  outer->addLayout(left, 0, 0);
  outer->addLayout(right, 0, 1);
  // Both forms are placed with the same box as parent, each into its own column of the box's grid.
  PlaceArea(ArpeggioForms()[0], left, box);
  PlaceArea(ArpeggioForms()[1], right, box);
  return box;
}

QWidget* PerformanceWindow::BuildControlsArea() {
  QGridLayout* grid = nullptr;
  QGroupBox* box = Area(QStringLiteral("Controls"), grid);
  PlaceArea(ControlsForm(), grid, box);
  return box;
}

QWidget* PerformanceWindow::BuildPartsArea() {
  QGridLayout* grid = nullptr;
  QGroupBox* box = Area(QStringLiteral("Parts"), grid);
  // No spacing, so the sixteen lines sit close together.
  grid->setVerticalSpacing(0);
  for (int p = 0; p < kPartCount; ++p) {
    auto* line = new ClickableLabel;
    line->setObjectName(QStringLiteral("partLine%1").arg(p + 1));
    line->setAccessibleName(QStringLiteral("Part %1").arg(p + 1));
    connect(line, &ClickableLabel::pressed, this, [this, p] { PressPartLine(p); });
    // Column 0 is the part's number, 1–16; column 1 is the clickable line, which takes the spare
    // width (setColumnStretch).
    grid->addWidget(new QLabel(QString::number(p + 1)), p, 0, Qt::AlignRight);
    grid->addWidget(line, p, 1);
    m_partLines[static_cast<std::size_t>(p)] = line;
  }
  grid->setColumnStretch(1, 1);
  return box;
}

}  // namespace patchora

namespace patchora {

void PerformanceWindow::ShowPerformanceCommon() {
  // An empty name shows as "Performance".
  const QString name = QString::fromStdString(m_state.model.Text({kCommon, 0}));
  m_name->setText(name.isEmpty() ? QStringLiteral("Performance") : name);
  for (auto& [offset, label] : m_choiceLabels) label->Redraw();
  // Slider labels are read back as the model's text for their byte. Choice labels redraw
  // themselves.
  for (auto& [offset, label] : m_sliderLabels) label->setText(QString::fromStdString(m_state.model.Text({kCommon, offset})));
  for (int p = 0; p < kPartCount; ++p) ShowPerformancePartLabel(p);
  ShowCurrentPerformanceLine();
  PaintPartLines();
}

void PerformanceWindow::ShowPerformancePartLabel(int part) {
  if (part < 0 || part >= kPartCount) return;
  // A block of another size leaves the line's old text; for example, it stays empty after Get
  // Performance Buffer until the whole block has arrived.
  const ByteString& block = m_state.model.Block({BlockKind::Part, part, 0});
  ClickableLabel* line = m_partLines[static_cast<std::size_t>(part)];
  // Only whole part blocks are drawn.
  if (block.size() != BlockSize({BlockKind::Part, part, 0})) return;
  line->setText(QString::fromStdString(ToneReferenceText(block, m_state.image()).line));
}

void PerformanceWindow::ShowCurrentPerformanceLine() {
  m_currentLine->setText(QString::fromStdString(CurrentPerformanceLine(m_state.image())));
}

void PerformanceWindow::PaintPartLines() {
  for (int p = 0; p < kPartCount; ++p) {
    QLabel* line = m_partLines[static_cast<std::size_t>(p)];
    SetLook(line, kPartLineLook);
    // The look is set on every line and then only the keyboard part's line is marked chosen, so a
    // line chosen before loses the mark.
    SetLookState(line, "chosen", p == m_keyboardPart);
  }
}

void PerformanceWindow::PressPartLine(int part) {
  if (part < 0 || part >= kPartCount) return;
  // A press makes the part both the keyboard's part and the clipboard part, repaints the lines and
  // tells the keyboard when a handler is set.
  m_keyboardPart = part;
  m_state.clipboard.clipboardPart = part;
  PaintPartLines();
  if (m_state.keyboard.setKeyboardPart) m_state.keyboard.setKeyboardPart(part);
}

int PerformanceWindow::clipboardPart() const { return m_state.clipboard.clipboardPart; }

void PerformanceWindow::Copy() {
  // The blocks are filled first, so the label below is made from a whole part block.
  FillEmptyPerformanceBlocks(m_state.model, this);
  // A clipboard part outside 0–15 is clamped; −1 becomes part 0.
  const int part = std::clamp(m_state.clipboard.clipboardPart, 0, kPartCount - 1);
  // The part goes with its part line's text as its label.
  const std::string label = ToneReferenceText(m_state.model.Block({BlockKind::Part, part, 0}), m_state.image()).line;
  OpenCopyWindow(m_state, PerformanceEditorCopyCandidates(m_state.image(), part, label), this);
}

void PerformanceWindow::Paste() {
  FillEmptyPerformanceBlocks(m_state.model, this);
  OpenPasteWindow(m_state, ClipKind::Performance, MfxOwner::Performance, this);
}

void PerformanceWindow::OpenEffect() { OpenMfxEditor(m_main, MfxOwner::Performance); }

void PerformanceWindow::OpenArpeggiator() {
  m_slider->Dismiss();
  // The arpeggiator is shown before it is looked up; nothing more happens when no built window
  // comes back.
  m_main.ShowEditorWindow(kArpeggiator);
  auto* arpeggiator = qobject_cast<ArpeggiatorWindow*>(m_main.builtEditorWindow(kArpeggiator));
  if (arpeggiator == nullptr) return;
  // Connected once for each arpeggiator instance, so repeated openings do not add more handlers.
  // Its deactivation takes the open colour off the labels.
  if (m_watchedArpeggiator != arpeggiator) {
    m_watchedArpeggiator = arpeggiator;
    connect(arpeggiator, &ArpeggiatorWindow::deactivated, this, [this] { PaintArpeggioLabels(false); });
  }
  PaintArpeggioLabels(true);
  // Made the active window, it fills itself from the edit buffer.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(arpeggiator->parentWidget()); frame && frame->mdiArea())
    frame->mdiArea()->setActiveSubWindow(frame);
  else
    arpeggiator->Activate();
}

void PerformanceWindow::PaintArpeggioLabels(bool open) {
  for (ClickableLabel* label : m_arpeggioLabels) SetLookState(label, "open", open);
}

bool PerformanceWindow::eventFilter(QObject* watched, QEvent* event) {
  // Presses on the arpeggio box are tested against its caption rectangle as the style lays it out.
  if (watched == m_arpeggioBox && event->type() == QEvent::MouseButtonPress) {
    // Only a press on the caption: the rest of the area is background.
    QStyleOptionGroupBox option;
    option.initFrom(m_arpeggioBox);
    option.text = m_arpeggioBox->title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    const QRect caption =
        m_arpeggioBox->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, m_arpeggioBox);
    // A press inside the caption opens the arpeggiator and is consumed. Any other press falls
    // through to the default handling.
    if (caption.contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
      OpenArpeggiator();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void PerformanceWindow::BindSlider(std::size_t offset) {
  // An offset with no slider label does nothing. Otherwise the bold mark moves from the previously
  // bound label to this one before the slider is bound.
  ClickableLabel* label = sliderLabel(offset);
  if (label == nullptr) return;
  if (m_boldLabel) SetLookState(m_boldLabel, "chosen", false);
  m_boldLabel = label;
  SetLookState(label, "chosen", true);
  m_slider->Bind({kCommon, offset}, label);
}

void PerformanceWindow::CommitRename() {
  // editingFinished can arrive again once the box loses focus after Return. The hidden box makes
  // that second call return at once.
  if (m_renameBox->isHidden()) return;
  m_renameBox->hide();
  setFocusPolicy(Qt::StrongFocus);
  // The name is cut or padded to twelve characters and sent as twelve messages.
  const QString text = m_renameBox->text().left(static_cast<int>(kNameLength));
  // Both names are compared padded to kNameLength, so "Piano" and "Piano" with trailing spaces
  // count as equal and nothing is stored.
  if (text.leftJustified(static_cast<int>(kNameLength)) !=
      QString::fromStdString(m_state.model.Text({kCommon, 0})).leftJustified(static_cast<int>(kNameLength)))
    m_state.model.SetName(kCommon, text.toStdString(), this);
  // Drawn from the model, so a refused or unchanged name shows what is stored.
  m_name->setText(QString::fromStdString(m_state.model.Text({kCommon, 0})));
}

void PerformanceWindow::mousePressEvent(QMouseEvent* event) {
  // A click on the window's background puts the slider away.
  m_slider->Dismiss();
  QWidget::mousePressEvent(event);
}

int PerformanceWindow::PlayedPart() const {
  // The keyboard's own part when the keyboard gives one, otherwise the model's current part.
  return m_state.keyboard.keyboardPart ? m_state.keyboard.keyboardPart() : m_state.model.Selected(Selection::CurrentPart);
}

bool PerformanceWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) {
    // The green line is the part the computer keyboard plays, which the mixer and the part
    // editor may have changed since.
    m_keyboardPart = PlayedPart();
    ShowPerformanceCommon();
  }
  return QWidget::event(event);
}

void PerformanceWindow::OnModelChange(const Change& change) {
  // Only the bank and number selections redraw the current line. Every other selection is ignored,
  // and none of them reaches the block switch below.
  if (change.kind == Change::Kind::Selection) {
    if (change.selection == Selection::CurrentPerformanceBank || change.selection == Selection::CurrentPerformanceNumber)
      ShowCurrentPerformanceLine();
    return;
  }
  switch (change.block.kind) {
    case BlockKind::PerformanceCommon:
      // A block from elsewhere is shown anew, menu texts chosen before included.
      if (change.source == ChangeSource::Outside) {
        ShowPerformanceCommon();
      } else if (change.first < kNameLength) {
        m_name->setText(QString::fromStdString(m_state.model.Text({kCommon, 0})));
      }
      break;
    case BlockKind::Part:
      // Only that part's line; a non-whole block is skipped by ShowPerformancePartLabel.
      ShowPerformancePartLabel(change.block.index);
      break;
    case BlockKind::UserTone:
      // A user tone redraws the labels only when some tone part plays it, and then once per turn.
      if (PartsPlayUserTone(m_state.model, change.block.index)) m_partLabelsDue->Ask();
      break;
    case BlockKind::PartTone:
    case BlockKind::TempDrumBlock:
      // Any change to a part's tone or drum data may change a line, so all lines are redrawn once
      // per turn.
      m_partLabelsDue->Ask();
      break;
    case BlockKind::System:
    case BlockKind::UserPerformanceCommon:
      // These blocks feed the current performance line, redrawn once per turn.
      m_currentLineDue->Ask();
      break;
    default:
      break;
  }
}

QWidget* MakePerformanceWindow(EditorContext& context) { return new PerformanceWindow(context.state, context.main); }

}  // namespace patchora
