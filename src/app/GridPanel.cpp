#include "app/GridPanel.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <algorithm>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleHints>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "app/BankSelection.h"
#include "kit/OrganizerMenu.h"
#include "kit/Theme.h"
#include "kit/Twips.h"
#include "core/PartReference.h"
#include "params/PartMap.h"
#include "params/names/ToneCategories.h"

namespace patchora {

namespace {

constexpr int kNumberColumnTwips = 405;
constexpr int kNameColumnTwips = 1800;
// The bank buttons take the theme's "bank" look: a border of their own, so the style draws the
// face their coloured texts need.
const QString kBankButtonLook = QStringLiteral("bank");

// The rename box over a name cell: at most 12 characters.
class NameDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setMaxLength(static_cast<int>(kNameLength));
    return editor;
  }
};

}  // namespace

void BankGridView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return event->accept();
  m_pressing = true;
  QTableView::mousePressEvent(event);
  m_pressing = false;
}

void BankGridView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return event->accept();
  QTableView::mouseReleaseEvent(event);
}

void BankGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return event->accept();
  QTableView::mouseDoubleClickEvent(event);
}

GridPanel::GridPanel(AppState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_stack(new QStackedWidget(this)), m_buttonRow(new QWidget(this)) {
  setObjectName(QStringLiteral("GridPanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  new QHBoxLayout(m_buttonRow);
  m_buttonRow->layout()->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_buttonRow);
  layout->addWidget(m_stack, 1);
  for (GridKind kind : {GridKind::Performance, GridKind::Tone, GridKind::Drum, GridKind::Organizer}) BuildGrid(kind);
  AddBankButtons(GridKind::Performance, {QStringLiteral("USER"), QStringLiteral("PRESET")});
  AddBankButtons(GridKind::Tone, {QStringLiteral("USER"), QStringLiteral("P1"), QStringLiteral("P2"),
                                  QStringLiteral("P3"), QStringLiteral("P4")});
  AddBankButtons(GridKind::Drum, {QStringLiteral("USER"), QStringLiteral("PRESET")});
  ColourBankButtons(GridKind::Performance, state.image().Current.CurrentPerformanceBank);
  ColourBankButtons(GridKind::Tone, state.image().Current.CurrentToneBank);
  ColourBankButtons(GridKind::Drum, 0);
  NameGrid(GridKind::Organizer, 0);
  BuildOrganizerMenu();
  ShowGrid(GridKind::Performance);
  // The tone bank chosen anywhere (the tone selector, the organizer) is this grid's bank too.
  m_toneBankWatch = state.model.Observe([this](const Change& change) {
    if (change.kind != Change::Kind::Selection || change.selection != Selection::CurrentToneBank) return;
    ColourBankButtons(GridKind::Tone, change.value);
    m_models[Index(GridKind::Tone)]->RefreshNames();
  });
}

GridPanel::~GridPanel() { CancelPendingClick(); }

void GridPanel::BuildOrganizerMenu() {
  m_organizerMenu = patchora::BuildOrganizerMenu(this, [this](std::string_view code) { FillOrganizerList(code); });
  // The organizer's own button beside the tone bank buttons opens the same menu.
  auto* button = new QPushButton(QStringLiteral("ORG"), m_buttonRow);
  button->setObjectName(QStringLiteral("organizerButton"));
  button->setToolTip(QStringLiteral("Preset tones by instrument category"));
  button->setFlat(true);
  button->setAutoFillBackground(true);
  button->setFocusPolicy(Qt::NoFocus);
  SetLook(button, kBankButtonLook);
  m_buttonRow->layout()->addWidget(button);
  m_buttons[Index(GridKind::Organizer)].push_back(button);
  connect(button, &QPushButton::clicked, this,
          [this, button] { m_organizerMenu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
}

void GridPanel::RequestRowMenu(GridKind kind, const QPoint& position) {
  BankGridView* view = m_views[Index(kind)];
  const QPoint global = view->viewport()->mapToGlobal(position);
  // A right click on a preset tone bank or on the organizer list pops the organizer menu up.
  if (kind == GridKind::Organizer || (kind == GridKind::Tone && m_state.image().Current.CurrentToneBank != 0)) {
    m_organizerMenu->popup(global);
    return;
  }
  const QModelIndex index = view->indexAt(position);
  const int record = index.isValid() ? m_models[Index(kind)]->RecordAt(index.row()) : -1;
  if (record >= 0) emit rowMenuRequested(kind, record, global);
}

void GridPanel::ClickRow(GridKind kind, const QModelIndex& index) {
  CancelPendingClick();
  const int row = m_models[Index(kind)]->RecordAt(index.row());
  if (row < 0) return;
  if (!(index.flags() & Qt::ItemIsEditable) || m_state.clock == nullptr) {
    OnRowChosen(kind, row);
    return;
  }
  const Micros wait(std::int64_t{QGuiApplication::styleHints()->mouseDoubleClickInterval()} * 1000);
  m_pendingClickTimer = m_state.clock->StartTimer(wait, [this, kind, row] {
    CancelPendingClick();
    OnRowChosen(kind, row);
  });
}

void GridPanel::CancelPendingClick() {
  if (m_pendingClickTimer != 0 && m_state.clock != nullptr) m_state.clock->StopTimer(m_pendingClickTimer);
  m_pendingClickTimer = 0;
}

void GridPanel::FillOrganizerList(std::string_view code) {
  m_models[Index(GridKind::Organizer)]->SetOrganizerList(CategoryRunningNumbers(code));
  NameGrid(GridKind::Organizer, 0, code);
  ShowGrid(GridKind::Organizer);
  m_views[Index(GridKind::Organizer)]->scrollToTop();
}

void GridPanel::BuildGrid(GridKind kind) {
  auto* model = new BankGridModel(m_state, kind, this);
  auto* view = new BankGridView(m_stack);
  view->setObjectName(QStringLiteral("grid%1").arg(static_cast<int>(kind)));
  view->setModel(model);
  view->setItemDelegate(new NameDelegate(view));
  // A shift-click or a ctrl-click adds rows, which the grids' copy commands take together.
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectItems);
  view->setEditTriggers(QAbstractItemView::DoubleClicked);
  view->horizontalHeader()->hide();
  view->verticalHeader()->hide();
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
  // The number column is at least as wide as its widest text in the grid's font.
  view->setColumnWidth(BankGridModel::kNumberColumn,
                       std::max(TwipsToPixels(view, kNumberColumnTwips), view->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12));
  view->setColumnWidth(BankGridModel::kNameColumn, TwipsToPixels(view, kNameColumnTwips));
  // The name column takes the rest of a panel made wider than the two columns.
  view->horizontalHeader()->setStretchLastSection(true);
  // The selected cell is the current one: the "grid" look draws it in the current cell's colours.
  SetLook(view, QStringLiteral("grid"));
  // The keyboard chooses a row by moving to it; the mouse by a click (on the row that is
  // already current too, which runs its selection again), never by a press alone.
  connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this, kind, model, view](const QModelIndex& current, const QModelIndex& previous) {
            model->SetCurrentCell(current);
            // A view that takes the focus without a current cell makes its first cell current
            // (the organizer list after a category was chosen from its menu): that is no choice.
            if (m_loading || view->pressing() || !current.isValid() || !previous.isValid() ||
                current.row() == previous.row())
              return;
            CancelPendingClick();
            const int record = model->RecordAt(current.row());
            if (record >= 0) OnRowChosen(kind, record);
          });
  // A new filter (or a refiltered bank) rebuilds the rows: the current record is marked again.
  connect(model, &QAbstractItemModel::modelReset, this, [this, kind] {
    if (kind == GridKind::Organizer) return;
    MarkRow(kind, CurrentRow(kind));
    const int row = m_models[Index(kind)]->RowOf(CurrentRow(kind));
    if (row >= 0) m_views[Index(kind)]->scrollTo(m_models[Index(kind)]->index(row, 0));
  });
  connect(view, &QAbstractItemView::clicked, this, [this, kind](const QModelIndex& index) { ClickRow(kind, index); });
  // A double click renames: the click before it must not choose its row.
  connect(view, &QAbstractItemView::doubleClicked, this, [this] { CancelPendingClick(); });
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view, &QWidget::customContextMenuRequested, this,
          [this, kind](const QPoint& position) { RequestRowMenu(kind, position); });
  m_models[Index(kind)] = model;
  m_views[Index(kind)] = view;
  m_pages[Index(kind)] = kind == GridKind::Organizer ? view : BuildFilteredPage(kind, view);
  m_stack->addWidget(m_pages[Index(kind)]);
}

QWidget* GridPanel::BuildFilteredPage(GridKind kind, BankGridView* view) {
  auto* page = new QWidget(m_stack);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto* box = new QLineEdit(page);
  box->setObjectName(QStringLiteral("gridFilter%1").arg(static_cast<int>(kind)));
  box->setPlaceholderText(QStringLiteral("Filter"));
  box->setAccessibleName(QStringLiteral("Filter by name"));
  box->setToolTip(QStringLiteral("Shows only the names that hold this text"));
  box->setClearButtonEnabled(true);
  box->setMaxLength(static_cast<int>(kNameLength));
  connect(box, &QLineEdit::textChanged, this, [this, kind](const QString& text) {
    CancelPendingClick();
    m_models[Index(kind)]->SetFilter(text);
  });
  view->setParent(page);
  layout->addWidget(box);
  layout->addWidget(view, 1);
  m_filters[Index(kind)] = box;
  return page;
}

void GridPanel::AddBankButtons(GridKind kind, const QStringList& captions) {
  for (int i = 0; i < captions.size(); ++i) {
    auto* button = new QPushButton(captions[i], m_buttonRow);
    button->setObjectName(QStringLiteral("bank%1_%2").arg(static_cast<int>(kind)).arg(i));
    button->setFlat(true);
    button->setAutoFillBackground(true);
    button->setFocusPolicy(Qt::NoFocus);
    m_buttonRow->layout()->addWidget(button);
    m_buttons[Index(kind)].push_back(button);
    connect(button, &QPushButton::clicked, this, [this, kind, i] {
      if (kind == GridKind::Performance) ChoosePerformanceBank(i, true);
      if (kind == GridKind::Tone) ChooseToneBank(i);
      if (kind == GridKind::Drum) {
        ColourBankButtons(kind, i);
        const int row = m_models[Index(kind)]->RowFrom(i == 0 ? 0 : kUserDrumKits);
        if (row >= 0) m_views[Index(kind)]->scrollTo(m_models[Index(kind)]->index(row, 0), QAbstractItemView::PositionAtTop);
      }
    });
  }
}

void GridPanel::NameGrid(GridKind kind, int bank, std::string_view category) {
  QString name;
  switch (kind) {
    case GridKind::Performance:
      name = bank == 0 ? QStringLiteral("User Performances") : QStringLiteral("Preset Performances");
      break;
    case GridKind::Tone:
      name = bank == 0 ? QStringLiteral("User Tones") : QStringLiteral("Preset Tones P%1").arg(bank);
      break;
    case GridKind::Drum: name = QStringLiteral("Drum Kits"); break;
    case GridKind::Organizer:
      name = QStringLiteral("Preset Tones");
      for (const ToneCategory& c : ToneCategories())
        if (c.code == category) name += QStringLiteral(": ") + QString::fromUtf8(c.entry.data(), static_cast<qsizetype>(c.entry.size()));
      break;
  }
  m_views[Index(kind)]->setAccessibleName(name);
}

void GridPanel::ColourBankButtons(GridKind kind, int chosen) {
  NameGrid(kind, chosen);
  const auto& buttons = m_buttons[Index(kind)];
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SetLook(buttons[i], kBankButtonLook);
    SetLookState(buttons[i], "chosen", static_cast<int>(i) == chosen);
  }
}

int GridPanel::CurrentRow(GridKind kind) const {
  const auto& current = m_state.image().Current;
  switch (kind) {
    case GridKind::Performance:
      return current.CurrentPerformanceNumber;
    case GridKind::Tone:
      return current.CurrentToneNumber;
    case GridKind::Drum: {
      // The kit the current part plays.
      const ByteString& part = m_state.image().Buffer.Parts[static_cast<std::size_t>(current.CurrentPart)];
      const auto reference = PartReferenceOf(part);
      if (!reference) return 0;
      return DrumRowOfReference(reference->group, reference->number).value_or(0);
    }
    default:
      return 0;
  }
}

void GridPanel::ShowGrid(GridKind kind) {
  m_shown = kind;
  // The tone grid and the organizer list share the tone bank buttons and the ORG button.
  const auto toneLike = [](std::size_t k) { return k == Index(GridKind::Tone) || k == Index(GridKind::Organizer); };
  for (std::size_t k = 0; k < m_buttons.size(); ++k)
    for (QPushButton* b : m_buttons[k]) b->setVisible(k == Index(kind) || (toneLike(k) && toneLike(Index(kind))));
  m_stack->setCurrentWidget(m_pages[Index(kind)]);
  if (kind == GridKind::Drum) m_models[Index(kind)]->RefreshRow(0), m_models[Index(kind)]->RefreshRow(1);
  if (kind == GridKind::Performance || kind == GridKind::Tone || kind == GridKind::Drum) {
    MarkRow(kind, CurrentRow(kind));
    const int row = m_models[Index(kind)]->RowOf(CurrentRow(kind));
    if (row >= 0) m_views[Index(kind)]->scrollTo(m_models[Index(kind)]->index(row, 0), QAbstractItemView::PositionAtTop);
  }
}

void GridPanel::MarkRow(GridKind kind, int row) {
  m_loading = true;
  BankGridView* view = m_views[Index(kind)];
  const int shown = m_models[Index(kind)]->RowOf(row);
  view->setCurrentIndex(shown < 0 ? QModelIndex() : m_models[Index(kind)]->index(shown, BankGridModel::kNameColumn));
  m_loading = false;
}

void GridPanel::ChooseRow(GridKind kind, int row) {
  MarkRow(kind, row);
  OnRowChosen(kind, row);
}

void GridPanel::OnRowChosen(GridKind kind, int row) {
  switch (kind) {
    case GridKind::Performance:
      SelectPerformanceRow(m_state, row);
      emit performanceChosen(row);
      break;
    case GridKind::Tone:
      SelectToneRow(m_state, row);
      emit toneChosen(row);
      break;
    case GridKind::Drum:
      SelectDrumRow(m_state, row);
      emit drumKitChosen(row);
      break;
    case GridKind::Organizer: {
      const auto& list = m_models[Index(kind)]->organizerList();
      if (row < 0 || row >= static_cast<int>(list.size())) return;
      const auto place = PresetToneFromRunningNumber(list[static_cast<std::size_t>(row)]);
      if (!place) return;
      // The organizer's tone becomes the current tone of its preset bank, as if chosen there.
      ChooseOrganizerTone(m_state, list[static_cast<std::size_t>(row)]);
      ColourBankButtons(GridKind::Tone, place->bank);
      m_models[Index(GridKind::Tone)]->RefreshNames();
      emit toneChosen(place->number);
      break;
    }
  }
}

void GridPanel::ChoosePerformanceBank(int bank, bool send) {
  ColourBankButtons(GridKind::Performance, bank);
  BankGridView* view = m_views[Index(GridKind::Performance)];
  // Not drawn while refilled. Hiding it instead would make a focused grid pass its focus on
  // as a Tab does, which moves the current cell to the next row and chooses that row.
  view->setUpdatesEnabled(false);
  SelectPerformanceBankData(m_state, bank, send);
  m_models[Index(GridKind::Performance)]->RefreshNames();
  view->setUpdatesEnabled(true);
}

void GridPanel::ChooseToneBank(int bank) {
  if (bank < 0 || bank >= kToneBankCount) return;
  ColourBankButtons(GridKind::Tone, bank);
  m_state.model.Select(Selection::CurrentToneBank, bank, this);
  m_models[Index(GridKind::Tone)]->RefreshNames();
  // A bank button leaves the organizer list for the bank's tones.
  if (m_shown == GridKind::Organizer) ShowGrid(GridKind::Tone);
  ChooseRow(GridKind::Tone, m_state.image().Current.CurrentToneNumber);
}

void GridPanel::RefreshAllNames() {
  for (BankGridModel* m : m_models) m->RefreshNames();
}

}  // namespace patchora
