/*
 * Lets the user choose what the current part plays: a tone from one of the bank buttons' lists, a
 * drum kit from the kit buttons, or a preset tone from the organizer list that the category menu
 * fills. The two lists share the window's space, and buttons, lists and menu all forward their
 * choices to free functions that take the application state. Activate runs on each show: it reads
 * the part block, shows its bank and tone or its kit, and hides the window while the part editor
 * is closed. m_loading marks rows that are set by the code, so the organizer list's current-cell
 * handler does not treat them as choices.
 */
#include "editors/tone/ToneSelector.h"

#include <QDockWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppState.h"
#include "app/BankGridModel.h"
#include "app/BankSelection.h"
#include "kit/EditorSupport.h"
#include "kit/Theme.h"
#include "app/EditorTable.h"
#include "app/GridPanel.h"
#include "kit/KeyCodes.h"
#include "app/MainWindow.h"
#include "kit/OrganizerMenu.h"
#include "kit/Twips.h"
#include "core/BlockSizes.h"
#include "core/PartReference.h"
#include "params/PartMap.h"
#include "params/names/ToneCategories.h"

namespace patchora {

namespace {

// These widths are given in twips and converted with TwipsToPixels for the widget they size.
constexpr int kNumberColumnTwips = 405;
constexpr int kNameColumnTwips = 1800;
constexpr int kMinimumWidthTwips = 3375;
const QString kButtonLook = QStringLiteral("selectorBank");

// The "chosen" look state marks the lit bank or kit button.
void ColourButton(QPushButton* button, bool chosen) {
  SetLook(button, kButtonLook);
  SetLookState(button, "chosen", chosen);
}

}  // namespace

// The models are declared before the lists, so they exist when BuildList receives them. Reordering
// those members would hand BuildList an unconstructed model.
ToneSelector::ToneSelector(EditorContext& context, QWidget* parent)
    : QWidget(parent),
      m_context(context),
      m_toneModel(new BankGridModel(context.state, GridKind::Tone, this)),
      m_organizerModel(new BankGridModel(context.state, GridKind::Organizer, this)),
      m_toneList(BuildList(m_toneModel)),
      m_organizerList(BuildList(m_organizerModel)) {
  setObjectName(kToneSelector);
  setWindowTitle(QStringLiteral("Part 1"));
  setFocusPolicy(Qt::StrongFocus);
  setMinimumWidth(TwipsToPixels(this, kMinimumWidthTwips));
  m_openState = new EditorOpenState(this, true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(1);
  // The five labels line up with kBankButtons. A button's index is the bank number passed to
  // PressBank.
  const QStringList banks{QStringLiteral("U"), QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"),
                          QStringLiteral("P4")};
  for (int b = 0; b < kBankButtons; ++b) {
    auto* button = new QPushButton(banks[b], this);
    button->setObjectName(QStringLiteral("bank_") + banks[b]);
    connect(button, &QPushButton::clicked, this, [this, b] { PressBank(b); });
    m_banks[static_cast<std::size_t>(b)] = button;
    buttons->addWidget(button);
  }
  for (int k = 0; k < kDrumButtons; ++k) {
    // Labels are one-based, but the kit index passed to PressDrumKit is zero-based.
    auto* button = new QPushButton(QStringLiteral("DRM %1").arg(k + 1), this);
    button->setObjectName(QStringLiteral("drum_%1").arg(k + 1));
    connect(button, &QPushButton::clicked, this, [this, k] { PressDrumKit(k); });
    m_drums[static_cast<std::size_t>(k)] = button;
    buttons->addWidget(button);
  }
  // With NoFocus, clicking a button leaves the keyboard focus where it was, so keys keep reaching
  // the player keyboard handlers.
  for (QPushButton* button : m_banks) button->setFocusPolicy(Qt::NoFocus), button->setFlat(true), button->setAutoFillBackground(true);
  for (QPushButton* button : m_drums) button->setFocusPolicy(Qt::NoFocus), button->setFlat(true), button->setAutoFillBackground(true);
  layout->addLayout(buttons);
  layout->addWidget(m_toneList, 1);
  layout->addWidget(m_organizerList, 1);
  // The organizer list starts hidden; the tone list holds the space first.
  m_organizerList->hide();
  m_organizerMenu = BuildOrganizerMenu(this, [this](std::string_view code) { FillOrganizerList(code); });
  // At construction the current bank is lit and no kit is.
  ColourButtons(context.state.image().Current.CurrentToneBank, -1);

  connect(m_toneList, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { ChooseToneRow(index.row()); });
  connect(m_organizerList, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { ChooseOrganizerRow(index.row()); });
  // Entering an organizer cell from the keyboard chooses its tone, as a click does.
  connect(m_organizerList->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            // The model's current cell is updated even when the move below chooses nothing.
            m_organizerModel->SetCurrentCell(current);
            // Nothing is chosen while rows are marked by code, while the mouse is still pressing
            // (the clicked handler chooses), for an invalid index, or when the move stays in the
            // same row.
            if (m_loading || m_organizerList->pressing() || !current.isValid() || current.row() == previous.row()) return;
            ChooseOrganizerRow(current.row());
          });
  // In the tone list only the current cell is tracked, so keyboard moves there do not choose a
  // tone; clicks do.
  connect(m_toneList->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { m_toneModel->SetCurrentCell(current); });
  for (BankGridView* list : {m_toneList, m_organizerList}) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& position) {
      // A scroll area reports the request position in viewport coordinates, so it is mapped from
      // the viewport.
      m_organizerMenu->popup(list->viewport()->mapToGlobal(position));
    });
  }
}

BankGridView* ToneSelector::BuildList(BankGridModel* model) {
  auto* view = new BankGridView(this);
  view->setModel(model);
  view->setObjectName(model->kind() == GridKind::Tone ? QStringLiteral("toneList") : QStringLiteral("organizerList"));
  view->setAccessibleName(model->kind() == GridKind::Tone ? QStringLiteral("Tones") : QStringLiteral("Organizer"));
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->horizontalHeader()->hide();
  view->verticalHeader()->hide();
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
  // The number column is at least three digits plus 12 pixels wide. If the twips come to 27 pixels
  // and "000" to 21, the column gets 33.
  view->setColumnWidth(BankGridModel::kNumberColumn,
                       std::max(TwipsToPixels(view, kNumberColumnTwips),
                                view->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12));
  view->setColumnWidth(BankGridModel::kNameColumn, TwipsToPixels(view, kNameColumnTwips));
  // The last column takes any extra width.
  view->horizontalHeader()->setStretchLastSection(true);
  SetLook(view, QStringLiteral("grid"));
  return view;
}

// An editor that has not been built counts as closed.
bool ToneSelector::PartEditorOpen() const {
  QWidget* editor = m_context.main.builtEditorWindow(kPartEditor);
  if (editor == nullptr) return false;
  // A direct EditorOpenState child decides when there is one; otherwise the editor's visibility
  // does.
  if (auto* state = editor->findChild<EditorOpenState*>(QString(), Qt::FindDirectChildrenOnly))
    return state->value() > EditorOpenState::kClosed;
  return editor->isVisible();
}

void ToneSelector::HideSelf() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->hide();
  hide();
}

// Passing −1 lights no button in that row, since no index equals −1.
void ToneSelector::ColourButtons(int bank, int kit) {
  for (int b = 0; b < kBankButtons; ++b) ColourButton(m_banks[static_cast<std::size_t>(b)], b == bank);
  for (int k = 0; k < kDrumButtons; ++k) ColourButton(m_drums[static_cast<std::size_t>(k)], k == kit);
}

void ToneSelector::MarkToneRow(int row) {
  m_loading = true;
  // The name cell of the row becomes current, with m_loading set around the change.
  m_toneList->setCurrentIndex(m_toneModel->index(row, BankGridModel::kNameColumn));
  m_toneList->scrollTo(m_toneModel->index(row, 0), QAbstractItemView::PositionAtCenter);
  m_loading = false;
}

void ToneSelector::Activate() {
  AppState& state = m_context.state;
  EditModel& model = state.model;
  const int part = model.Selected(Selection::CurrentPart);
  setWindowTitle(QStringLiteral("Part %1").arg(part + 1));
  // The caption is updated before this check, so it already names the part when the window is
  // hidden.
  if (!PartEditorOpen()) {
    // After the show that activated it has ended, or the frame would stay.
    QMetaObject::invokeMethod(this, &ToneSelector::HideSelf, Qt::QueuedConnection);
    return;
  }
  const BlockRef partBlock{BlockKind::Part, part, 0};
  model.EnsureBlock(partBlock, this);
  const ByteString& data = model.Block(partBlock);
  // The part's reference group, number and type are read from fixed offsets in the part block.
  const int group = data[kReferenceGroupOffset];
  const int number = data[kReferenceNumberOffset];
  const int type = data[kPartTypeOffset];
  // A nonzero type is a drum kit, and type − 1 is the kit index; PressDrumKit relies on the same
  // mapping.
  if (type != 0) {
    // The drum kit list row of the kit the part names: the group's first row and the number.
    const int firstRows[] = {0, kFirstPresetKitRow, kFirstGmKitRow};
    // For example, group 1 with number 3 selects row kFirstPresetKitRow + 3. Groups outside 0–2
    // leave the tone number as it was.
    if (group >= 0 && group <= 2) model.Select(Selection::CurrentToneNumber, number + firstRows[group], this);
    // For a kit, both lists are hidden and only the kit button is lit.
    m_toneList->hide();
    m_organizerList->hide();
    ColourButtons(-1, type - 1);
    return;
  }
  if (const auto bank = ToneBankOfReference(group, data[kReferenceBankOffset]); bank && group <= 2)
    model.Select(Selection::CurrentToneBank, group == 0 ? 0 : *bank, this);
  // The number is clamped to the last row, so a stored number above kBankSize − 1 marks the last
  // tone.
  model.Select(Selection::CurrentToneNumber, std::min<int>(number, kBankSize - 1), this);
  // Opening shows the part's tone; it chooses nothing.
  m_organizerList->hide();
  ShowToneBankList(state.image().Current.CurrentToneBank);
  MarkToneRow(state.image().Current.CurrentToneNumber);
}

void ToneSelector::ShowToneBankList(int bank) {
  ColourButtons(bank, -1);
  m_toneList->hide();
  // The bank is selected and the names are refreshed while the list is hidden, then the list is
  // shown again.
  m_context.state.model.Select(Selection::CurrentToneBank, bank, this);
  m_toneModel->RefreshNames();
  m_toneList->show();
  SetPartToneMode(m_context.state);
}

void ToneSelector::PressBank(int bank) {
  if (bank < 0 || bank >= kBankButtons) return;
  m_organizerList->hide();
  // Back to tone mode and the tone of the new bank: one step, undone together.
  const LoadStep step(m_context.state.model, kChooseTone);
  ShowToneBankList(bank);
  // The tone number carries over from the previous bank: with tone 5 current, pressing P1 chooses
  // tone 5 of P1.
  const int row = m_context.state.image().Current.CurrentToneNumber;
  MarkToneRow(row);
  ChooseToneRow(row);
}

void ToneSelector::ChooseToneRow(int row) {
  if (row < 0 || row >= kBankSize) return;
  SelectToneRow(m_context.state, row);
}

void ToneSelector::PressDrumKit(int kit) {
  if (kit < 0 || kit >= kDrumButtons) return;
  m_organizerList->hide();
  const ByteString& part = m_context.state.model.Block(
      BlockRef{BlockKind::Part, m_context.state.model.Selected(Selection::CurrentPart), 0});
  // The size check keeps the type byte from being read in a block that is not fully present.
  // Pressing the kit the part already has does nothing.
  if (part.size() == kPartSize && part[kPartTypeOffset] == kit + 1) return;
  m_toneList->hide();
  // The main window's tone list makes way too.
  MainWindow& main = m_context.main;
  const GridKind shown = main.gridPanel()->shownGrid();
  // The dock is hidden only when it shows a tone or organizer grid; other grids stay.
  if (shown == GridKind::Tone || shown == GridKind::Organizer) main.gridDock()->hide();
  ColourButtons(-1, kit);
  ChoosePartDrumKit(m_context.state, kit);
}

void ToneSelector::FillOrganizerList(std::string_view code) {
  // The category code is turned into the list of running numbers that the organizer model shows.
  m_organizerModel->SetOrganizerList(CategoryRunningNumbers(code));
  ShowOrganizerList();
}

void ToneSelector::ShowOrganizerList() {
  m_toneList->hide();
  m_organizerList->hide();
  m_loading = true;
  // The current index is cleared under m_loading, so no row looks chosen until the user picks one.
  m_organizerList->setCurrentIndex({});
  m_organizerList->scrollToTop();
  m_loading = false;
  m_organizerList->show();
}

void ToneSelector::ChooseOrganizerRow(int row) {
  const auto& list = m_organizerModel->organizerList();
  if (row < 0 || row >= static_cast<int>(list.size())) return;
  // The list entry, not the row, identifies the tone.
  ChooseOrganizerTone(m_context.state, list[static_cast<std::size_t>(row)]);
  // The buttons are recoloured from the bank that the image holds after the choice.
  ColourButtons(m_context.state.image().Current.CurrentToneBank, -1);
}

void ToneSelector::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Activate runs on every show, so the window always reflects the current part.
  Activate();
}

void ToneSelector::hideEvent(QHideEvent* event) {
  // A close only hides the window: its frame in the main window goes with it.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub != nullptr && isHidden() && !sub->isHidden())
    sub->hide();
  QWidget::hideEvent(event);
}

void ToneSelector::keyPressEvent(QKeyEvent* event) {
  // Ctrl combinations go to the base class; other keys are accepted and sent to the main window's
  // keyboard callback with the Shift state.
  if (event->modifiers() & Qt::ControlModifier) return QWidget::keyPressEvent(event);
  event->accept();
  const int code = PlayerKeyCode(*event);
  if (code != 0 && m_context.main.keyPressed) m_context.main.keyPressed(code, (event->modifiers() & Qt::ShiftModifier) != 0);
}

void ToneSelector::keyReleaseEvent(QKeyEvent* event) {
  event->accept();
  // Auto-repeat releases are accepted but not passed on.
  if (event->isAutoRepeat()) return;
  if (const int code = PlayerKeyCode(*event); code != 0 && m_context.main.keyReleased) m_context.main.keyReleased(code);
}

QWidget* MakeToneSelector(EditorContext& context) { return new ToneSelector(context); }

}  // namespace patchora
