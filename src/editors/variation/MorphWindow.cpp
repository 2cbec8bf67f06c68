/*
 * Lets the user blend the edit buffer's blocks for a target (A, copied when the window opens)
 * toward a chosen compare side (B), with a slider from 0 to 100 and a blending rule per parameter
 * group. Each move computes the morphed blocks and writes them through the model. When the state
 * has a clock, a PacedOutput is installed as the output gate, and WritePending waits until earlier
 * messages are out, always sending only the newest position. A press opens one undo step, and
 * WritePending closes it once the drag has ended and nothing is still going out.
 */
#include "editors/variation/MorphWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "editors/compare/CompareSideBox.h"
#include "midi/PacedOutput.h"

namespace patchora {

namespace {

// The slider position divided by this gives the blend fraction: position 25 blends 0.25 of the way
// toward B.
constexpr int kPositions = 100;
// Each rule column takes two grid columns, caption then box. The fourth group (place 3) goes in
// row 1, columns 2 and 3.
constexpr int kRuleColumns = 2;

}  // namespace

MorphWindow::MorphWindow(AppState& state, SoundWindowRequest request, QWidget* parent)
    : QDialog(parent), m_state(state), m_request(std::move(request)), m_a(TargetBlocks(state.model, m_request.target)) {
  setObjectName(QStringLiteral("morphWindow"));
  setWindowTitle(QStringLiteral("Morph - ") + m_request.caption);
  setMinimumWidth(fontMetrics().averageCharWidth() * 64);
  auto* column = new QVBoxLayout(this);
  column->addWidget(new QLabel(QStringLiteral("A: the edit buffer as this window found it")));

  m_side = new CompareSideBox(QStringLiteral("B"), this);
  m_side->setObjectName(QStringLiteral("morphSideB"));
  m_side->SetKind(MorphKindOf(m_request.target));
  // B starts at the first user place.
  m_side->Choose(ComparePlace::User, 0);
  column->addWidget(m_side);
  m_bName = new QLabel;
  m_bName->setObjectName(QStringLiteral("morphBName"));
  m_bName->setAccessibleName(QStringLiteral("B state"));
  m_bName->setWordWrap(true);
  column->addWidget(m_bName);

  auto* slideRow = new QHBoxLayout;
  m_position = new QSlider(Qt::Horizontal);
  m_position->setRange(0, kPositions);
  m_position->setAccessibleName(QStringLiteral("Morph position"));
  m_position->setObjectName(QStringLiteral("morphPosition"));
  m_positionText = new QLabel(QStringLiteral("A"));
  // The position text is given room for its longest form, so the slider does not shift as the text
  // changes.
  m_positionText->setMinimumWidth(m_positionText->fontMetrics().horizontalAdvance(QStringLiteral("100 % toward B ")));
  slideRow->addWidget(new QLabel(QStringLiteral("A")));
  slideRow->addWidget(m_position, 1);
  slideRow->addWidget(new QLabel(QStringLiteral("B")));
  slideRow->addWidget(m_positionText);
  column->addLayout(slideRow);

  // One rule per parameter group the sound has.
  auto* rules = new QGroupBox(QStringLiteral("How each group moves"));
  rules->setAccessibleName(rules->title());
  auto* grid = new QGridLayout(rules);
  int place = 0;
  for (const std::string& name : MutateGroupNames(m_request.sound)) {
    const QString group = QString::fromStdString(name);
    auto* box = new QComboBox;
    for (MorphRule rule : kMorphRules) box->addItem(QString::fromStdString(MorphRuleName(rule)));
    box->setAccessibleName(QStringLiteral("Rule for %1").arg(group));
    auto* caption = new QLabel(group);
    caption->setBuddy(box);
    grid->addWidget(caption, place / kRuleColumns, (place % kRuleColumns) * 2);
    grid->addWidget(box, place / kRuleColumns, (place % kRuleColumns) * 2 + 1);
    ++place;
    m_rules.emplace_back(group, box);
    // Changing a rule rewrites the sound at the current position.
    connect(box, &QComboBox::currentIndexChanged, this, [this] { Rewrite(); });
  }
  auto* note = new QLabel(QStringLiteral("Interpolate: numbers move between A and B, choices and switches change at "
                                         "the middle. A multi-effect of another type changes whole."));
  note->setWordWrap(true);
  // The note goes in the row after the last group row: with 5 groups, (5 + 1) / 2 = 3, and it
  // spans all four columns.
  grid->addWidget(note, (place + kRuleColumns - 1) / kRuleColumns, 0, 1, kRuleColumns * 2);
  column->addWidget(rules);
  m_result = new QLabel;
  m_result->setObjectName(QStringLiteral("morphResult"));
  column->addWidget(m_result);
  auto* buttons = new QHBoxLayout;
  auto* close = new QPushButton(QStringLiteral("Close"));
  close->setObjectName(QStringLiteral("morphClose"));
  // Enter in B's number box chooses B; it does not close the window.
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  buttons->addStretch(1);
  buttons->addWidget(close);
  column->addLayout(buttons);

  // Without a clock there is no pacing: sending() is always false and each move is written at
  // once.
  if (m_state.clock != nullptr) {
    m_paced = std::make_unique<PacedOutput>(*m_state.clock, m_state.PortOutput());
    m_paced->OnIdle([this] {
      // The cable is free again: the newest position goes out, and a released drag ends.
      QTimer::singleShot(0, this, [this] { WritePending(); });
    });
    // Output now passes through the paced queue, so sending() can report messages still waiting.
    m_state.SetOutputGate(m_paced.get());
  }
  connect(m_side, &CompareSideBox::changed, this, [this] { ChooseB(); });
  connect(m_position, &QSlider::valueChanged, this, [this](int v) { Moved(v); });
  connect(m_position, &QSlider::sliderPressed, this, [this] { Pressed(); });
  connect(m_position, &QSlider::sliderReleased, this, [this] { Released(); });
  // A B asked of the instrument arrives later.
  m_watch = m_state.model.Observe([this](const Change& change) {
    // Byte changes made by this window, other kinds of change, and any change once B is present
    // are ignored.
    if (change.kind != Change::Kind::Bytes || change.origin == this || m_b) return;
    // ChooseB is queued to run after the change has been handled, and it checks again that B is
    // still missing.
    QTimer::singleShot(0, this, [this] {
      if (!m_b) ChooseB();
    });
  });
  ChooseB();
}

MorphWindow::~MorphWindow() {
  // An undo step left open by a drag whose values were still going out is closed here.
  if (m_stepOpen) m_state.model.EndStep();
  // What is still queued goes out as the queue ends. Another morph window opened since keeps
  // its own gate.
  if (auto* forwarding = dynamic_cast<ForwardingOutput*>(&m_state.Output());
      m_paced && forwarding != nullptr && forwarding->gate() == m_paced.get())
    m_state.SetOutputGate(nullptr);
}

QComboBox* MorphWindow::ruleBox(const QString& group) const {
  // Returns null for a group that has no rule box.
  for (const auto& [name, box] : m_rules)
    if (name == group) return box;
  return nullptr;
}

bool MorphWindow::sending() const { return m_paced && !m_paced->Idle(); }

MorphRules MorphWindow::Rules() const {
  MorphRules rules;
  for (const auto& [name, box] : m_rules)
    rules.push_back({name.toStdString(), kMorphRules[std::max(0, box->currentIndex())]});
  return rules;
}

void MorphWindow::ChooseB() {
  const auto side = m_side->Side(m_state.image());
  // B is empty when no side is chosen or when SideSoundBlocks finds that the side does not fit the
  // target.
  m_b = side ? SideSoundBlocks(m_request.target, *side) : std::nullopt;
  // The slider is disabled without a B, so no position can be written.
  m_position->setEnabled(m_b.has_value());
  const QString title = side ? QString::fromStdString(side->sound.title) : QStringLiteral("No such sound");
  m_side->SetTitle(title);
  if (side && !side->Held()) {
    // A side that is not held is requested from the instrument; the model watch calls ChooseB
    // again when its bytes arrive.
    m_side->Fetch(m_state.image(), m_state.link);
    m_bName->setText(QStringLiteral("Not held: asked of the instrument"));
  } else {
    m_bName->setText(m_b ? QString() : QStringLiteral("B does not fit this sound"));
  }
  // A new B: the sound goes back to where the slider stands, now toward the new B.
  Rewrite();
}

void MorphWindow::Rewrite() {
  // Position 0 is A, so nothing is rewritten there.
  if (!m_b || m_position->value() == 0) return;
  m_pending = m_position->value();
  // Resetting m_written forces a write even when the position is unchanged.
  m_written = -1;
  WritePending();
}

void MorphWindow::Moved(int position) {
  // For example, position 37 reads "37 % toward B"; 0 and 100 read A and B.
  m_positionText->setText(position == 0           ? QStringLiteral("A")
                          : position == kPositions ? QStringLiteral("B")
                                                   : QString::number(position) + QStringLiteral(" % toward B"));
  m_position->setAccessibleDescription(m_positionText->text());
  // Moving back to 0 still writes, so the sound returns to A.
  m_pending = position;
  WritePending();
}

void MorphWindow::Pressed() {
  m_dragging = true;
  if (m_stepOpen) return;  // the last drag's values still go out: this one joins its step
  m_stepOpen = true;
  // A press opens an undo step, so the values written during one drag are undone together.
  m_state.model.BeginStep("Morph");
}

void MorphWindow::Released() {
  m_dragging = false;
  WritePending();
}

void MorphWindow::WritePending() {
  // The values of the last move still go out: the newest position waits for them.
  if (sending()) return;
  if (m_b && m_pending != m_written) {
    // The fraction is the position over kPositions, blended by the current rules.
    const auto blocks = MorphSound(m_request.target, m_a, *m_b, m_pending / static_cast<double>(kPositions), Rules());
    // A negative count means the instrument refused a value.
    const int messages = WriteSound(m_state.model, m_request.target, blocks, this, "Morph");
    // The position is recorded as written even when a value was refused, so the same position is
    // not sent again.
    m_written = m_pending;
    if (messages < 0)
      m_result->setText(QStringLiteral("The instrument refused a value of B."));
    else
      m_result->setText(QStringLiteral("%1 values sent by the last move").arg(messages));
    if (sending()) return;  // the step ends once they are out
  }
  // The step is closed only after the drag has been released and nothing is still going out.
  if (m_stepOpen && !m_dragging) {
    m_stepOpen = false;
    m_state.model.EndStep();
  }
}

}  // namespace patchora
