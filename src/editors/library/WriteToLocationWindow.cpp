/*
 * Builds one write window for a tone, a performance or a drum kit. The list shows the user
 * locations of that kind with their current names. The name box starts with the given record's
 * name or the name in the edit buffer's block. Write builds a single write from the current part
 * or kit, or from the given record, then confirms, writes and sends. "Write Buffers" swaps this
 * window for the write-buffers window.
 */
#include "editors/library/WriteToLocationWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/library/UserLocationWrite.h"
#include "editors/library/WriteBuffersWindow.h"
#include "core/Names.h"

namespace patchora {
namespace {

// Names typed here are cut to this many characters.
constexpr int kTypedNameLength = 16;

QString Caption(UserLocationKind kind) {
  switch (kind) {
    case UserLocationKind::Tone: return QStringLiteral("Write Tone to RS");
    case UserLocationKind::Performance: return QStringLiteral("Write Performance to RS");
    case UserLocationKind::DrumKit: return QStringLiteral("Write Drum Kit to RS");
  }
  // Any value other than the three kinds gives an empty caption.
  return {};
}

// The buffer block that carries the name, with the name's offset.
std::pair<BlockRef, std::size_t> NamedBlock(const Instrument& inst, UserLocationKind kind) {
  // The name comes from the current part's tone, the performance common block or the current
  // temporary kit.
  switch (kind) {
    case UserLocationKind::Tone: return {{BlockKind::PartTone, inst.Current.CurrentPart, 0}, kToneNameOffset};
    case UserLocationKind::Performance: return {{BlockKind::PerformanceCommon, 0, 0}, kPerformanceNameOffset};
    case UserLocationKind::DrumKit: return {{BlockKind::TempDrumBlock, inst.Current.CurrentDrumKit, 0}, kDrumNameOffset};
  }
  return {};
}

}  // namespace

WriteToLocationWindow::WriteToLocationWindow(AppState& state, UserLocationKind kind, QWidget* parent,
                                             std::optional<RecordToWrite> record)
    : QDialog(parent),
      m_state(state),
      m_kind(kind),
      m_record(std::move(record)),
      m_locations(new QListWidget(this)),
      m_name(new QLineEdit(this)),
      m_prompt(new QLabel(QStringLiteral("Select New Location:"), this)) {
  setObjectName(QStringLiteral("WriteToLocationWindow"));
  setWindowTitle(Caption(kind));
  setModal(true);
  const Instrument& inst = state.image();
  // Drum kits have kUserDrumKits locations. Tones and performances list the whole bank.
  const int count = kind == UserLocationKind::DrumKit ? kUserDrumKits : kBankSize;
  for (int n = 0; n < count; ++n) {
    const auto i = static_cast<std::size_t>(n);
    // Tones and performances use user bank 0.
    const std::string name = kind == UserLocationKind::Tone          ? inst.ToneBanks[0][i].Name
                             : kind == UserLocationKind::Performance ? inst.PerformanceBanks[0][i].Name
                                                                     : inst.DrumKits[i].Name();
    // Numbers are 1-based and zero-padded: n = 0 gives "001 ".
    m_locations->addItem(QStringLiteral("%1 ").arg(n + 1, 3, 10, QLatin1Char('0')) + QString::fromStdString(name));
  }
  m_locations->setAccessibleName(QStringLiteral("User locations"));
  m_prompt->setBuddy(m_locations);
  const auto [block, offset] = NamedBlock(inst, kind);
  // A given record's name is used in place of the buffer's name. Either one is trimmed.
  m_name->setText(m_record ? m_record->name.trimmed()
                           : QString::fromStdString(NameAt(state.model.Block(block), offset)).trimmed());
  m_name->setMaxLength(kTypedNameLength);
  m_name->setAccessibleName(QStringLiteral("Name"));
  m_name->setToolTip(QStringLiteral("Name"));

  auto* write = new QPushButton(QStringLiteral("Write"), this);
  write->setDefault(true);
  auto* buffers = new QPushButton(QStringLiteral("Write Buffers"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(write, &QPushButton::clicked, this, &WriteToLocationWindow::Write);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(buffers, &QPushButton::clicked, this, [this] {
    // This window is closed before the write-buffers window opens, and both windows have the same
    // parent.
    reject();
    WriteBuffers(m_state, parentWidget());
  });
  // A given record is no part of the edit buffer's sounds.
  buffers->setVisible(!m_record);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_name);
  layout->addWidget(m_prompt);
  layout->addWidget(m_locations, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(write);
  buttons->addWidget(buffers);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  resize(300, 420);
}

void WriteToLocationWindow::Write() {
  const int n = m_locations->currentRow();
  // With no selected location, the prompt turns bold and stays bold. Nothing is written.
  if (n < 0 || m_locations->selectedItems().isEmpty()) {
    QFont bold = m_prompt->font();
    bold.setBold(true);
    m_prompt->setFont(bold);
    return;
  }
  const Instrument& inst = m_state.image();
  // The source is the current part for a tone and the current temporary kit for a drum kit. For a
  // performance it is 0.
  const int source = m_kind == UserLocationKind::Tone      ? inst.Current.CurrentPart
                     : m_kind == UserLocationKind::DrumKit ? inst.Current.CurrentDrumKit
                                                           : 0;
  // Without a record an empty ByteString goes in, and the sound comes from `source` in the edit
  // buffer.
  const std::vector<UserLocationWrite> writes{
      {m_kind, source, n, m_name->text().toStdString(), m_record ? m_record->bytes : ByteString()}};
  // Declined: the window stays for another location.
  if (!ConfirmReplacing(m_state, writes, this)) return;
  SendQueue queue;
  // If nothing was written, nothing is sent and the window stays open.
  if (!WriteUserLocations(m_state, writes, queue, this)) return;
  SendWithSimpleSendWindow(m_state, std::move(queue), parentWidget());
  accept();
}

// The window deletes itself on close and opens without blocking. The record variant below does the
// same.
WriteToLocationWindow* WriteToLocation(AppState& state, UserLocationKind kind, QWidget* parent) {
  auto* window = new WriteToLocationWindow(state, kind, parent);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->open();
  return window;
}

WriteToLocationWindow* WriteRecordToLocation(AppState& state, UserLocationKind kind, RecordToWrite record,
                                             QWidget* parent) {
  auto* window = new WriteToLocationWindow(state, kind, parent, std::move(record));
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->open();
  return window;
}

}  // namespace patchora
