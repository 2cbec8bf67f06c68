/*
 * Builds the three-group "Write Buffers" dialog. The tone lines' targets and names live in
 * m_toneTargets and m_toneNames, and the table only mirrors them through ShowToneLine. m_toneLine
 * and m_kit index the selected line: the name boxes edit that entry, and a click in the tone bank
 * retargets it. Write gathers the ticked writes in a fixed order: performance, drum kits, tones.
 * It passes them through ConfirmReplacing and WriteUserLocations, sends the queue, then accepts.
 */
#include "editors/library/WriteBuffersWindow.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "kit/Theme.h"
#include "dialogs/MessageWindow.h"
#include "core/BlockSizes.h"
#include "core/Names.h"
#include "editors/library/UserLocationWrite.h"

namespace patchora {
namespace {

// Column indices shared by the tone table and the kit table made by Lines.
enum ToneColumn { kTick = 0, kTarget = 1, kName = 2 };

// Shows a 0-based location 1-based with three zero-padded digits: location 4 gives "005".
QString Number(int location) { return QStringLiteral("%1").arg(location + 1, 3, 10, QLatin1Char('0')); }

// A name box that takes at most kNameLength characters and uses the fixed-width system font, like
// the lists and tables.
QLineEdit* NameBox(const QString& accessible, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setMaxLength(static_cast<int>(kNameLength));
  box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  box->setAccessibleName(accessible);
  box->setToolTip(accessible);
  return box;
}

QListWidget* BankList(const QString& tip, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setToolTip(tip);
  list->setAccessibleName(tip);
  list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  return list;
}

// A read-only table of `rows` lines and three columns, with hidden headers and 18-pixel rows. The
// name column stretches to fill the width. One whole row can be selected at a time.
QTableWidget* Lines(int rows, const QString& accessible, QWidget* parent) {
  auto* table = new QTableWidget(rows, 3, parent);
  table->setAccessibleName(accessible);
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(18);
  table->horizontalHeader()->setStretchLastSection(true);
  table->setColumnWidth(kTick, 24);
  table->setColumnWidth(kTarget, 40);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  return table;
}

// The tick cell is checkable but has no text. It starts unchecked, so its line is written only
// after the user ticks it.
QTableWidgetItem* TickItem(const QString& accessible) {
  auto* item = new QTableWidgetItem;
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  item->setData(Qt::AccessibleTextRole, accessible);
  item->setToolTip(accessible);
  return item;
}

}  // namespace

WriteBuffersWindow::WriteBuffersWindow(AppState& state, QWidget* parent)
    : QDialog(parent),
      m_state(state),
      m_performanceName(NameBox(QStringLiteral("Performance name"), this)),
      m_performanceTick(new QCheckBox(QStringLiteral("Write Performance"), this)),
      m_performanceBank(BankList(QStringLiteral("Performance User Bank"), this)),
      m_toneLines(Lines(kPartCount, QStringLiteral("Part tones"), this)),
      m_toneName(NameBox(QStringLiteral("Tone name"), this)),
      m_toneBank(BankList(QStringLiteral("Tone User Bank"), this)),
      m_kitLines(Lines(kTemporaryDrumKits, QStringLiteral("Drum kits"), this)),
      m_kitName(NameBox(QStringLiteral("Drum kit name"), this)) {
  setObjectName(QStringLiteral("WriteBuffersWindow"));
  setWindowTitle(QStringLiteral("Write Buffers to RS"));
  setModal(true);
  // The bank lists show the names currently held in user bank 0, taken from this image.
  const Instrument& inst = state.image();

  // Performance: its name, whether it is written, and where to.
  m_performanceName->setText(BlockName({BlockKind::PerformanceCommon, 0, 0}, kPerformanceNameOffset));
  // The performance starts ticked, while every tone and kit line starts unticked.
  m_performanceTick->setChecked(true);
  m_performanceTick->setAccessibleName(m_performanceTick->text());
  for (int n = 0; n < kBankSize; ++n)
    m_performanceBank->addItem(Number(n) + QLatin1Char(' ') +
                               QString::fromStdString(inst.PerformanceBanks[0][static_cast<std::size_t>(n)].Name));

  // Tones: a line per part, at first to the user tone of the part's number.
  for (int p = 0; p < kPartCount; ++p) {
    const auto i = static_cast<std::size_t>(p);
    // Each part starts targeted at the user tone with its own index. Part 3 (index 2) shows target
    // "003".
    m_toneTargets[i] = p;
    // The start name comes from the part's tone block. A block too short to hold a name gives an
    // empty string.
    m_toneNames[i] = BlockName({BlockKind::PartTone, p, 0}, kToneNameOffset);
    m_toneLines->setItem(p, kTick, TickItem(QStringLiteral("Write tone of part %1").arg(p + 1)));
    m_toneLines->setItem(p, kTarget, new QTableWidgetItem);
    m_toneLines->setItem(p, kName, new QTableWidgetItem);
    // Fills the target and name cells from the two arrays just set.
    ShowToneLine(p);
  }
  // The chosen line is shown by its colour alone.
  m_toneLines->setSelectionMode(QAbstractItemView::NoSelection);
  // Without focus the table takes no keys, so a line is chosen only by a click, which goes through
  // SelectToneLine.
  m_toneLines->setFocusPolicy(Qt::NoFocus);
  for (int n = 0; n < kBankSize; ++n)
    m_toneBank->addItem(Number(n) + QLatin1Char(' ') + QString::fromStdString(inst.ToneBanks[0][static_cast<std::size_t>(n)].Name));
  // A click in any cell, including the tick cell, makes that row the selected tone line.
  connect(m_toneLines, &QTableWidget::cellClicked, this, [this](int row, int) { SelectToneLine(row); });
  // textEdited fires only for typing, not for the setText in SelectToneLine. Selecting a line
  // therefore never writes one line's name into another.
  connect(m_toneName, &QLineEdit::textEdited, this, [this](const QString& text) {
    m_toneNames[static_cast<std::size_t>(m_toneLine)] = text;
    ShowToneLine(m_toneLine);
  });
  // The clicked row's index is the user tone location given to the selected line.
  connect(m_toneBank, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { RetargetToneLine(m_toneBank->row(item)); });

  // Drum kits: temporary kit k goes to user kit k.
  for (int k = 0; k < kTemporaryDrumKits; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // Drum kit names come from the temporary kit blocks. A kit's target is fixed and cannot be
    // changed.
    m_kitNames[i] = BlockName({BlockKind::TempDrumBlock, k, 0}, kDrumNameOffset);
    m_kitLines->setItem(k, kTick, TickItem(QStringLiteral("Write drum kit %1").arg(k + 1)));
    // Temporary kit k always goes to user kit k. The tooltip names the kit stored there now.
    m_kitLines->setItem(k, kTarget, new QTableWidgetItem(Number(k)));
    m_kitLines->item(k, kTarget)->setToolTip(QStringLiteral("User drum kit: ") + QString::fromStdString(inst.DrumKits[i].Name()));
    m_kitLines->setItem(k, kName, new QTableWidgetItem);
    m_kitLines->item(k, kName)->setToolTip(k == 0 ? QStringLiteral("Drm Kit 1 ") : QStringLiteral("Drm Kit 2"));
    ShowKitLine(k);
  }
  // Clicking a kit row selects it, and its name goes into the kit name box.
  connect(m_kitLines, &QTableWidget::cellClicked, this, [this](int row, int) { SelectKit(row); });
  // The same textEdited rule as for tones keeps each kit's name in m_kitNames.
  connect(m_kitName, &QLineEdit::textEdited, this, [this](const QString& text) {
    m_kitNames[static_cast<std::size_t>(m_kit)] = text;
    ShowKitLine(m_kit);
  });

  auto* performance = new QGroupBox(QStringLiteral("Performance"), this);
  auto* performanceLayout = new QVBoxLayout(performance);
  performanceLayout->addWidget(m_performanceName);
  performanceLayout->addWidget(m_performanceTick);
  performanceLayout->addWidget(m_performanceBank, 1);
  auto* tones = new QGroupBox(QStringLiteral("Tones"), this);
  auto* tonesLayout = new QHBoxLayout(tones);
  auto* tonesLeft = new QVBoxLayout;
  tonesLeft->addWidget(m_toneLines, 1);
  tonesLeft->addWidget(m_toneName);
  tonesLayout->addLayout(tonesLeft, 3);
  tonesLayout->addWidget(m_toneBank, 2);
  auto* kits = new QGroupBox(QStringLiteral("Drum Kits"), this);
  auto* kitsLayout = new QVBoxLayout(kits);
  // Tall enough for the two 18-pixel kit rows plus a small margin.
  m_kitLines->setFixedHeight(2 * 18 + 6);
  kitsLayout->addWidget(m_kitLines);
  kitsLayout->addWidget(m_kitName);
  kitsLayout->addStretch(1);

  auto* write = new QPushButton(QStringLiteral("Write"), this);
  // As the default button, Write is also triggered by Enter in the name boxes.
  write->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(write, &QPushButton::clicked, this, &WriteBuffersWindow::Write);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* frames = new QHBoxLayout;
  frames->addWidget(performance, 2);
  frames->addWidget(tones, 4);
  auto* right = new QVBoxLayout;
  right->addWidget(kits);
  right->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(write);
  buttons->addWidget(cancel);
  right->addLayout(buttons);
  frames->addLayout(right, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(frames);
  // These run after every table item exists. They set the name boxes, make the bank row current
  // and paint the tone lines for the first time.
  SelectToneLine(0);
  SelectKit(0);
  resize(860, 420);
}

// Returns an empty string when the block is shorter than offset + kNameLength. Otherwise it
// returns the trimmed name.
QString WriteBuffersWindow::BlockName(const BlockRef& block, std::size_t offset) const {
  const ByteString& data = m_state.model.Block(block);
  if (data.size() < offset + kNameLength) return {};
  return QString::fromStdString(NameAt(data, offset)).trimmed();
}

// The target cell shows the location number, and its tooltip shows the name that user tone in bank
// 0 holds now. The name cell shows the line's typed name.
void WriteBuffersWindow::ShowToneLine(int line) {
  const auto i = static_cast<std::size_t>(line);
  m_toneLines->item(line, kTarget)->setText(Number(m_toneTargets[i]));
  m_toneLines->item(line, kTarget)->setToolTip(
      QStringLiteral("User tone: ") + QString::fromStdString(m_state.image().ToneBanks[0][static_cast<std::size_t>(m_toneTargets[i])].Name));
  m_toneLines->item(line, kName)->setText(m_toneNames[i]);
  m_toneLines->item(line, kName)->setToolTip(QStringLiteral("Part %1").arg(line + 1));
}

// Only the name cell changes, because a kit's target never does.
void WriteBuffersWindow::ShowKitLine(int kit) { m_kitLines->item(kit, kName)->setText(m_kitNames[static_cast<std::size_t>(kit)]); }

// Colours columns kTarget to kName. The tick column keeps its default look.
void WriteBuffersWindow::PaintToneLines() {
  // The selected line green, the others darker green.
  for (int p = 0; p < kPartCount; ++p)
    for (int c = kTarget; c <= kName; ++c) {
      const bool chosen = p == m_toneLine;
      m_toneLines->item(p, c)->setBackground(ThemeColourOf(chosen ? ThemeColour::LineChosen : ThemeColour::LineOther));
      m_toneLines->item(p, c)->setForeground(ThemeColourOf(chosen ? ThemeColour::LineChosenText : ThemeColour::LineOtherText));
    }
}

// Lines outside 0 to kPartCount-1 are ignored.
void WriteBuffersWindow::SelectToneLine(int line) {
  if (line < 0 || line >= kPartCount) return;
  m_toneLine = line;
  m_toneName->setText(m_toneNames[static_cast<std::size_t>(line)]);
  // NoUpdate makes the target row current without selecting it, so the bank list follows the line
  // without a selection being drawn.
  m_toneBank->setCurrentRow(m_toneTargets[static_cast<std::size_t>(line)], QItemSelectionModel::NoUpdate);
  PaintToneLines();
}

// Locations outside the bank are ignored. Only the selected line m_toneLine changes.
void WriteBuffersWindow::RetargetToneLine(int location) {
  if (location < 0 || location >= kBankSize) return;
  m_toneTargets[static_cast<std::size_t>(m_toneLine)] = location;
  ShowToneLine(m_toneLine);
}

// Sets a tone line's tick from code. Lines out of range are ignored.
void WriteBuffersWindow::TickToneLine(int line, bool ticked) {
  if (line >= 0 && line < kPartCount) m_toneLines->item(line, kTick)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Unlike the tone table, the kit table keeps its normal row selection, so it shows the selected
// kit.
void WriteBuffersWindow::SelectKit(int kit) {
  if (kit < 0 || kit >= kTemporaryDrumKits) return;
  m_kit = kit;
  m_kitLines->selectRow(kit);
  m_kitName->setText(m_kitNames[static_cast<std::size_t>(kit)]);
}

// Sets a kit's tick from code, with the same range check as TickToneLine.
void WriteBuffersWindow::TickKit(int kit, bool ticked) {
  if (kit >= 0 && kit < kTemporaryDrumKits) m_kitLines->item(kit, kTick)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void WriteBuffersWindow::Write() {
  const int performance = m_performanceBank->currentRow();
  // A performance location must be both current and selected, even when the performance tick is
  // off.
  if (performance < 0 || m_performanceBank->selectedItems().isEmpty()) {
    ShowMessage(QStringLiteral("Select new Performance location!"), true, this);
    return;
  }
  std::vector<UserLocationWrite> writes;
  if (m_performanceTick->isChecked())
    writes.push_back({UserLocationKind::Performance, 0, performance, m_performanceName->text().toStdString()});
  // Kits are gathered before tones, so they are written and queued in that order.
  for (int k = 0; k < kTemporaryDrumKits; ++k)
    if (m_kitLines->item(k, kTick)->checkState() == Qt::Checked)
      writes.push_back({UserLocationKind::DrumKit, k, k, m_kitNames[static_cast<std::size_t>(k)].toStdString()});
  for (int p = 0; p < kPartCount; ++p) {
    const auto i = static_cast<std::size_t>(p);
    if (m_toneLines->item(p, kTick)->checkState() == Qt::Checked)
      writes.push_back({UserLocationKind::Tone, p, m_toneTargets[i], m_toneNames[i].toStdString()});
  }
  // If the user declines, nothing is written and the window stays open.
  if (!ConfirmReplacing(m_state, writes, this)) return;
  SendQueue queue;
  WriteUserLocations(m_state, writes, queue, this);
  // The send window is parented to this dialog's parent, so it can live on after this dialog
  // closes.
  SendWithSimpleSendWindow(m_state, std::move(queue), parentWidget());
  accept();
}

// The window deletes itself when closed. open() shows it window-modal and returns at once.
WriteBuffersWindow* WriteBuffers(AppState& state, QWidget* parent) {
  auto* window = new WriteBuffersWindow(state, parent);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->open();
  return window;
}

}  // namespace patchora
