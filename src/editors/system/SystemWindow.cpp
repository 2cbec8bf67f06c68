/*
 * Shows the instrument's system settings: the current performance, the master key shift, a
 * disabled master tune bar, the switches and pedals, and a grid of favourite panels that open a
 * FavouriteDialog. The controls are FormSpecs placed against the EditModel's System block. The
 * texts of the panels and of the current performance are rebuilt by ShowSystemSettings, which a
 * model watcher asks for through an OncePerTurn after relevant changes. Activating the window in
 * the editor area, or clicking in it, requests the system buffer. Closing the window hides it
 * instead of destroying it.
 */
#include "editors/system/SystemWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "params/SystemMap.h"
#include "kit/EditorForm.h"
#include "kit/MenuTable.h"
#include "kit/BoundControls.h"
#include "kit/AreaFit.h"
#include "kit/Theme.h"
#include "app/DataFileWindow.h"
#include "app/EditorRegistry.h"
#include "app/MainWindow.h"
#include "core/SysexCodec.h"
#include "editors/library/FavouriteDialog.h"

namespace patchora {

namespace {

// The one block that the forms and ShowSystemSettings read.
const BlockRef kSystem{BlockKind::System};
// The favourite panels: the theme's "favourite" look, the pressed one in its pressed colour.
const QString kFavouriteLook = QStringLiteral("favourite");
// The tune bar's range and its set value. The bar is disabled, so this value is what it shows.
constexpr int kTuneBarMinimum = 24;
constexpr int kTuneBarMaximum = 2024;
constexpr int kTuneBarStandard = 1024;

// The system's controls: the master key shift above the master tune, the switches and the
// pedals in two columns under them.
const FormSpec kKeyShiftForm{QStringLiteral("keyShift"), FixedBlock(kSystem), {{.offset = kSystemMasterKeyShiftOffset}}};
// A single field, placed in its own row so the bar can sit beside it.
const FormSpec kTuneForm{QStringLiteral("masterTune"), FixedBlock(kSystem), {{.offset = kSystemMasterTuneOffset}}};
// Six fields in a 3-by-2 grid: column 0 holds bank select and the two pedals, and column 1 holds
// the Mfx, chorus and reverb switches.
const FormSpec kSwitchForm{QStringLiteral("systemSwitches"),
                           FixedBlock(kSystem),
                           {{.offset = kSystemBankSelectSwitchOffset, .row = 0, .column = 0},
                            {.offset = kSystemControlPedalOffset, .row = 1, .column = 0},
                            {.offset = kSystemHoldPedalOffset, .row = 2, .column = 0},
                            {.offset = kSystemMfxSwitchOffset, .row = 0, .column = 1},
                            {.offset = kSystemChorusSwitchOffset, .row = 1, .column = 1},
                            {.offset = kSystemReverbSwitchOffset, .row = 2, .column = 1}}};

// A sunken framed label, used for the current performance line.
QLabel* Panel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  return label;
}

}  // namespace

SystemWindow::SystemWindow(AppState& state, MainWindow* main, QWidget* parent)
    : QWidget(parent), m_state(state), m_main(main) {
  setWindowTitle(QStringLiteral("RS - System"));
  EditModel& model = state.model;
  auto* column = new QVBoxLayout(this);

  m_current = Panel(this);
  m_current->setObjectName(QStringLiteral("currentPerformance"));
  // The tooltip and the accessible name come from the system map's label for the current-bank
  // offset.
  const std::string_view current = SystemMap()[kSystemCurrentBankOffset].label;
  m_current->setToolTip(QString::fromUtf8(current.data(), static_cast<qsizetype>(current.size())));
  m_current->setAccessibleName(m_current->toolTip());
  column->addWidget(m_current);

  PlaceForm(kKeyShiftForm, model, column, this);
  // The master tune is shown, never edited: its bar stays disabled.
  auto* tuneRow = new QHBoxLayout;
  // front() is the master tune's placed field; its binding's label names the bar for screen
  // readers.
  const PlacedField tune = PlaceForm(kTuneForm, model, tuneRow, this).front();
  auto* tuneBar = new QScrollBar(Qt::Horizontal, this);
  tuneBar->setRange(kTuneBarMinimum, kTuneBarMaximum);
  tuneBar->setValue(kTuneBarStandard);
  tuneBar->setEnabled(false);
  tuneBar->setAccessibleName(tune.binding->label());
  // Drawn as the editors' value bars are: the theme's track and thumb.
  SetLook(tuneBar, QStringLiteral("bar"));
  tuneRow->addWidget(tuneBar, 1);
  column->addLayout(tuneRow);

  auto* switches = new QGridLayout;
  PlaceForm(kSwitchForm, model, switches, this);
  column->addLayout(switches);

  column->addWidget(new QLabel(QStringLiteral("Favourite Performances:"), this));
  auto* favourites = new QGridLayout;
  // Favourite i goes to row i % 4 and to columns (i / 4) * 2 and the one after it, number label
  // first and panel second. So favourite 5 (i = 4) lands in row 0, columns 2 and 3.
  for (int i = 0; i < kFavouriteCount; ++i) {
    auto* panel = new QPushButton(this);
    panel->setObjectName(QStringLiteral("favourite%1").arg(i + 1));
    SetLook(panel, kFavouriteLook);
    panel->setAccessibleName(QStringLiteral("Favourite %1").arg(i + 1));
    panel->setToolTip(panel->accessibleName());
    connect(panel, &QPushButton::clicked, this, [this, i] { OpenFavourite(i); });
    m_favourites[static_cast<std::size_t>(i)] = panel;
    const int row = i % 4;
    const int col = (i / 4) * 2;
    favourites->addWidget(new QLabel(QString::number(i + 1), this), row, col);
    favourites->addWidget(panel, row, col + 1);
  }
  column->addLayout(favourites);
  column->addStretch(1);

  m_dialog = new FavouriteDialog(model, this);
  // When the dialog loses focus, no panel stays pressed, since -1 matches none.
  connect(m_dialog, &FavouriteDialog::focusLost, this, [this] { ColourFavourites(-1); });

  BuildMenus();
  // Created before the watcher so that every change notice has something to ask.
  m_settingsDue = std::make_unique<OncePerTurn>([this] { ShowSystemSettings(); });
  m_watch = model.Observe([this](const Change& change) {
    // A selection change counts only for the current performance bank or number. A block change
    // counts only for the System or UserPerformanceCommon blocks.
    if (change.kind == Change::Kind::Selection ? change.selection == Selection::CurrentPerformanceBank ||
                                                     change.selection == Selection::CurrentPerformanceNumber
                                               : change.block.kind == BlockKind::System ||
                                                     change.block.kind == BlockKind::UserPerformanceCommon)
      m_settingsDue->Ask();
  });
  if (main != nullptr) {
    // Keys play notes on the instrument; typed characters go nowhere.
    installEventFilter(main);
    // Only when the activated sub-window holds this widget.
    connect(main->editorArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
      if (sub != nullptr && sub->widget() == this) Activate();
    });
  }
  // Fills the texts once now, because the watcher reacts only to later changes.
  ShowSystemSettings();
  // A fixed-size window, opened in the middle of the editor area.
  OpenCentredInArea(*this);
}

void SystemWindow::BuildMenus() {
  auto* bar = new QMenuBar(this);
  const auto fileDialog = [this](DataFileAction action) -> std::function<void()> {
    // Without file dialogs in the state, the item gets an empty command.
    if (m_state.fileDialogs == nullptr) return {};
    return [this, action] { RunDataFileDialog(m_state, *m_state.fileDialogs, action, "r_s", this); };
  };
  std::vector<MenuItem> gmModes;
  const std::array<std::pair<QString, ByteString>, 3> modes{{
      {QStringLiteral("General MIDI  OFF"), GeneralMidiOff()},
      {QStringLiteral("General MIDI 1 ON"), GeneralMidi1On()},
      {QStringLiteral("General MIDI 2 ON"), GeneralMidi2On()},
  }};
  // Each mode sends its fixed message. The object name is "gm_" plus the text without spaces, for
  // example gm_GeneralMIDI1ON; the copy is needed because remove changes the string it works on.
  for (const auto& [text, message] : modes)
    gmModes.push_back({.text = text,
                       .command = [this, message] { m_state.model.SendUniversal(message); },
                       .name = QStringLiteral("gm_") + QString(text).remove(QLatin1Char(' '))});
  MenuTable::Build(
      bar, this,
      {Submenu(QStringLiteral("&File"),
               {{.text = QStringLiteral("&Load RS System Settings"), .command = fileDialog(DataFileAction::Load),
                 .name = QStringLiteral("loadSystem")},
                {.text = QStringLiteral("&Save RS System Settings"), .command = fileDialog(DataFileAction::Save),
                 .name = QStringLiteral("saveSystem")},
                MenuSeparator(),
                {.text = QStringLiteral("E&xit"), .command = [this] { close(); }}}),
       Submenu(QStringLiteral("&Midi"),
               {{.text = QStringLiteral("&Get System Buffer"),
                 .command = [this] {
                   if (m_state.link.requestBufferData) m_state.link.requestBufferData(BufferRequest::System, 0);
                 },
                 .name = QStringLiteral("getSystemBuffer")}}),
       Submenu(QStringLiteral("GM System"), std::move(gmModes))});
  // Uses the layout the constructor built before it called BuildMenus.
  layout()->setMenuBar(bar);
}

void SystemWindow::ShowSystemSettings() {
  const Instrument& inst = m_state.model.instrument();
  // Reads the model each time, so the texts follow whatever the model holds when this is called.
  const ByteString& system = m_state.model.Block(kSystem);
  for (int i = 0; i < kFavouriteCount; ++i)
    favouritePanel(i)->setText(QString::fromStdString(FavouriteLine(system, i, inst)));
  m_current->setText(QString::fromStdString(CurrentPerformanceLine(inst)));
}

void SystemWindow::Activate() {
  if (m_state.link.requestBufferData) m_state.link.requestBufferData(BufferRequest::System, 0);
}

void SystemWindow::OpenFavourite(int favourite) {
  // Indexes outside the favourites are ignored.
  if (favourite < 0 || favourite >= kFavouriteCount) return;
  // The panel shows as pressed before the dialog opens; focusLost clears it again.
  ColourFavourites(favourite);
  m_dialog->Open(favourite, this);
}

void SystemWindow::ColourFavourites(int pressed) {
  // Sets the pressed state on the one matching panel, or on none for -1, and clears it on the
  // rest.
  for (int i = 0; i < kFavouriteCount; ++i) SetLookState(favouritePanel(i), "pressed", i == pressed);
}

void SystemWindow::closeEvent(QCloseEvent* event) {
  // The window is kept: a close hides it.
  event->ignore();
  m_dialog->hide();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->hide();
  hide();
}

void SystemWindow::mousePressEvent(QMouseEvent* event) {
  // A click that reaches the window also asks for the system buffer, and then the normal handling
  // runs.
  Activate();
  QWidget::mousePressEvent(event);
}

QWidget* MakeSystemWindow(EditorContext& context) { return new SystemWindow(context.state, &context.main); }

}  // namespace patchora
