#include "editors/variation/MorphWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/AppState.h"

namespace patchora {

namespace {

constexpr int kPositions = 100;
// A one-value parameter message is 12-14 bytes: about 4.5 ms on a 31250-baud cable. The next
// move waits until the values of the last one have gone out.
constexpr int kMillisecondsPerMessage = 5;

enum class Shelf { Tone, Performance, DrumKit };

Shelf ShelfOf(const MutateTarget& target) {
  if (target.blocks.empty()) return Shelf::Performance;
  switch (target.blocks.front().kind) {
    case BlockKind::PartTone: return Shelf::Tone;
    case BlockKind::TempDrumBlock: return Shelf::DrumKit;
    default: return Shelf::Performance;
  }
}

}  // namespace

MorphWindow::MorphWindow(AppState& state, SoundWindowRequest request, QWidget* parent)
    : QDialog(parent), m_state(state), m_request(std::move(request)), m_a(TargetBlocks(state.model, m_request.target)) {
  setObjectName(QStringLiteral("morphWindow"));
  setWindowTitle(QStringLiteral("Morph - ") + m_request.caption);
  setMinimumWidth(fontMetrics().averageCharWidth() * 60);
  auto* column = new QVBoxLayout(this);
  auto* a = new QLabel(QStringLiteral("A: the edit buffer as this window found it"));
  column->addWidget(a);

  auto* bRow = new QHBoxLayout;
  auto* bCaption = new QLabel(QStringLiteral("&B:"));
  m_bank = new QComboBox;
  m_bank->setAccessibleName(QStringLiteral("B bank"));
  m_bank->setObjectName(QStringLiteral("morphBank"));
  switch (ShelfOf(m_request.target)) {
    case Shelf::Tone:
      m_bank->addItems({QStringLiteral("User tone"), QStringLiteral("Preset tone 1"), QStringLiteral("Preset tone 2"),
                        QStringLiteral("Preset tone 3"), QStringLiteral("Preset tone 4")});
      break;
    case Shelf::Performance:
      m_bank->addItems({QStringLiteral("User performance"), QStringLiteral("Preset performance")});
      break;
    case Shelf::DrumKit: m_bank->addItems({QStringLiteral("User drum kit"), QStringLiteral("Preset drum kit")}); break;
  }
  bCaption->setBuddy(m_bank);
  m_number = new QSpinBox;
  m_number->setRange(1, kBankSize);
  m_number->setAccessibleName(QStringLiteral("B number"));
  m_number->setObjectName(QStringLiteral("morphNumber"));
  m_bName = new QLabel;
  m_bName->setObjectName(QStringLiteral("morphBName"));
  m_bName->setAccessibleName(QStringLiteral("B name"));
  bRow->addWidget(bCaption);
  bRow->addWidget(m_bank);
  bRow->addWidget(m_number);
  bRow->addWidget(m_bName, 1);
  column->addLayout(bRow);

  auto* slideRow = new QHBoxLayout;
  m_position = new QSlider(Qt::Horizontal);
  m_position->setRange(0, kPositions);
  m_position->setAccessibleName(QStringLiteral("Morph position"));
  m_position->setObjectName(QStringLiteral("morphPosition"));
  m_positionText = new QLabel(QStringLiteral("A"));
  m_positionText->setMinimumWidth(m_positionText->fontMetrics().horizontalAdvance(QStringLiteral("100 % toward B ")));
  slideRow->addWidget(new QLabel(QStringLiteral("A")));
  slideRow->addWidget(m_position, 1);
  slideRow->addWidget(new QLabel(QStringLiteral("B")));
  slideRow->addWidget(m_positionText);
  column->addLayout(slideRow);
  auto* rule = new QLabel(QStringLiteral("Numbers move between A and B; choices, switches and a multi-effect of "
                                         "another type change at the middle."));
  rule->setWordWrap(true);
  column->addWidget(rule);
  m_result = new QLabel;
  m_result->setObjectName(QStringLiteral("morphResult"));
  column->addWidget(m_result);

  m_pace.setSingleShot(true);
  connect(&m_pace, &QTimer::timeout, this, [this] { WritePending(); });
  connect(m_bank, &QComboBox::currentIndexChanged, this, [this] {
    if (ShelfOf(m_request.target) == Shelf::DrumKit)
      m_number->setMaximum(m_bank->currentIndex() == 0 ? kUserDrumKits : kPresetDrumKits);
    ChooseB();
  });
  connect(m_number, &QSpinBox::valueChanged, this, [this] { ChooseB(); });
  connect(m_position, &QSlider::valueChanged, this, [this](int v) { Moved(v); });
  connect(m_position, &QSlider::sliderPressed, this, [this] { Pressed(); });
  connect(m_position, &QSlider::sliderReleased, this, [this] { Released(); });
  if (ShelfOf(m_request.target) == Shelf::DrumKit) m_number->setMaximum(kUserDrumKits);
  ChooseB();
}

MorphWindow::~MorphWindow() {
  if (m_dragging) m_state.model.EndStep();
}

void MorphWindow::ChooseB() {
  SoundLocation where{m_bank->currentIndex(), m_number->value() - 1};
  if (ShelfOf(m_request.target) == Shelf::DrumKit)
    where = SoundLocation{0, (m_bank->currentIndex() == 0 ? 0 : kUserDrumKits) + m_number->value() - 1};
  m_b = StoredSoundBlocks(m_state.image(), m_request.target, where);
  m_position->setEnabled(m_b.has_value());
  m_bName->setText(m_b ? QString::fromStdString(StoredSoundName(m_state.image(), m_request.target, where))
                       : QStringLiteral("not held: receive or load it first"));
  // A new B: the sound goes back to where the slider stands, now toward the new B.
  if (m_b && m_position->value() != 0) {
    m_pending = m_position->value();
    m_written = -1;
    WritePending();
  }
}

void MorphWindow::Moved(int position) {
  m_positionText->setText(position == 0           ? QStringLiteral("A")
                          : position == kPositions ? QStringLiteral("B")
                                                   : QString::number(position) + QStringLiteral(" % toward B"));
  m_position->setAccessibleDescription(m_positionText->text());
  m_pending = position;
  if (!m_pace.isActive()) WritePending();
}

void MorphWindow::Pressed() {
  if (m_dragging) return;
  m_dragging = true;
  m_state.model.BeginStep("Morph");
}

void MorphWindow::Released() {
  if (!m_dragging) return;
  m_pace.stop();
  WritePending();
  m_dragging = false;
  m_state.model.EndStep();
}

void MorphWindow::WritePending() {
  if (!m_b || m_pending == m_written) return;
  const auto blocks = MorphSound(m_request.target, m_a, *m_b, m_pending / static_cast<double>(kPositions));
  const int messages = WriteSound(m_state.model, m_request.target, blocks, this, "Morph");
  m_written = m_pending;
  if (messages < 0) {
    m_result->setText(QStringLiteral("The instrument refused a value of B."));
    return;
  }
  m_result->setText(QStringLiteral("%1 values sent by the last move").arg(messages));
  if (messages > 0 && m_dragging) m_pace.start(messages * kMillisecondsPerMessage);
}

}  // namespace patchora
