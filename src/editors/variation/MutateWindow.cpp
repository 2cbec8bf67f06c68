/*
 * Builds the mutate dialog: an amount slider, a grid of lock boxes for the sound's groups, a seed
 * box and buttons, then loads the amount and locks kept for this editor in an INI file in the data
 * folder. m_start holds the target's blocks as read at construction and at each "Mutate"; "Mutate
 * again" reuses that start with a fresh seed, so repeated presses try variations of one start
 * instead of stacking on each other. Run gathers the settings, hands start and settings to
 * ApplyMutation, and then counts changed values by comparing each start block with the same block
 * read back. Each change to a lock or to the amount is written back at once by Remember.
 */
#include "editors/variation/MutateWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/AppState.h"

namespace patchora {

namespace {

// Both the seed box's top and NewSeed's exclusive upper bound, so a random seed is always between
// 1 and kSeedMax minus one and always fits the box.
constexpr int kSeedMax = 99'999'999;
// Lock box i goes to row i / 3, column i % 3; the fifth box (i = 4) lands at row 1, column 1.
constexpr int kLockColumns = 3;
// Joined to the data folder; keys are prefixed with the editor id ("<id>/amount", "<id>/locked"),
// so every editor shares this one file without clashing.
const QString kSettingsFile = QStringLiteral("Mutate.ini");

int NewSeed() { return static_cast<int>(QRandomGenerator::global()->bounded(1, kSeedMax)); }

// Completes the heading sentence "Mutates …"; the empty return after the switch covers a value
// outside the listed cases.
QString SoundTitle(MutateSound sound) {
  switch (sound) {
    case MutateSound::Tone: return QStringLiteral("the tone of the current part");
    case MutateSound::Mfx: return QStringLiteral("the multi-effect");
    case MutateSound::Performance: return QStringLiteral("the performance and its parts");
    case MutateSound::DrumKit: return QStringLiteral("the current drum kit");
    case MutateSound::Arpeggio: return QStringLiteral("the arpeggio");
  }
  return {};
}

}  // namespace

// m_request is declared before m_start, so it is already moved in when the initializer reads
// m_request.target to take the first start.
MutateWindow::MutateWindow(AppState& state, SoundWindowRequest request, QWidget* parent)
    : QDialog(parent), m_state(state), m_request(std::move(request)), m_start(TargetBlocks(state.model, m_request.target)) {
  setObjectName(QStringLiteral("mutateWindow"));
  setWindowTitle(QStringLiteral("Mutate - ") + m_request.caption);
  auto* column = new QVBoxLayout(this);
  auto* heading = new QLabel(QStringLiteral("Mutates ") + SoundTitle(m_request.sound) +
                             QStringLiteral(". Values stay inside their ranges; locked groups stay as they are."));
  heading->setWordWrap(true);
  column->addWidget(heading);

  auto* amountRow = new QHBoxLayout;
  auto* amountCaption = new QLabel(QStringLiteral("&Amount"));
  m_amount = new QSlider(Qt::Horizontal);
  m_amount->setRange(0, kMutateAmountMax);
  m_amount->setAccessibleName(QStringLiteral("Amount"));
  m_amount->setObjectName(QStringLiteral("mutateAmount"));
  amountCaption->setBuddy(m_amount);
  m_amountText = new QLabel;
  // Sized for the widest text it shows, so the label does not change width and shift the slider as
  // the digits change.
  m_amountText->setMinimumWidth(m_amountText->fontMetrics().horizontalAdvance(QStringLiteral("100 %  ")));
  // Keeps the number and the accessible description in step with the slider; the Remember
  // connection for the amount is added only at the end of the constructor.
  connect(m_amount, &QSlider::valueChanged, this, [this](int v) {
    m_amountText->setText(QString::number(v) + QStringLiteral(" %"));
    m_amount->setAccessibleDescription(m_amountText->text());
  });
  amountRow->addWidget(amountCaption);
  amountRow->addWidget(m_amount, 1);
  amountRow->addWidget(m_amountText);
  column->addLayout(amountRow);

  auto* locks = new QGroupBox(QStringLiteral("Locked groups"));
  auto* lockGrid = new QGridLayout(locks);
  int i = 0;
  for (const std::string& group : MutateGroupNames(m_request.sound)) {
    const QString name = QString::fromStdString(group);
    auto* box = new QCheckBox(name);
    box->setAccessibleName(QStringLiteral("Lock ") + name);
    // Spaces are dropped from the object name: the group "MFX Type" gives "lockMFXType".
    box->setObjectName(QStringLiteral("lock") + QString(name).remove(QLatin1Char(' ')));
    lockGrid->addWidget(box, i / kLockColumns, i % kLockColumns);
    m_locks[name] = box;
    connect(box, &QCheckBox::toggled, this, [this] { Remember(); });
    ++i;
  }
  column->addWidget(locks);

  auto* seedRow = new QHBoxLayout;
  auto* seedCaption = new QLabel(QStringLiteral("&Seed"));
  m_seed = new QSpinBox;
  m_seed->setRange(0, kSeedMax);
  m_seed->setAccessibleName(QStringLiteral("Seed"));
  m_seed->setObjectName(QStringLiteral("mutateSeed"));
  m_seed->setValue(NewSeed());
  seedCaption->setBuddy(m_seed);
  seedRow->addWidget(seedCaption);
  seedRow->addWidget(m_seed);
  seedRow->addStretch(1);
  column->addLayout(seedRow);

  auto* buttons = new QHBoxLayout;
  m_mutate = new QPushButton(QStringLiteral("Mutate"));
  m_mutate->setObjectName(QStringLiteral("mutateButton"));
  m_mutate->setToolTip(QStringLiteral("Mutates the sound as it is now with the seed shown"));
  m_again = new QPushButton(QStringLiteral("Mutate again"));
  m_again->setObjectName(QStringLiteral("mutateAgainButton"));
  m_again->setToolTip(QStringLiteral("Mutates the same start again with a new seed"));
  auto* close = new QPushButton(QStringLiteral("Close"));
  connect(m_mutate, &QPushButton::clicked, this, &MutateWindow::MutateNow);
  connect(m_again, &QPushButton::clicked, this, &MutateWindow::MutateAgain);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  buttons->addWidget(m_mutate);
  buttons->addWidget(m_again);
  buttons->addStretch(1);
  buttons->addWidget(close);
  column->addLayout(buttons);
  m_result = new QLabel;
  m_result->setObjectName(QStringLiteral("mutateResult"));
  column->addWidget(m_result);

  // The editor's amount and locks as last kept.
  int amount = 25;
  // Without a data folder nothing is read here and Remember writes nothing, so the amount starts
  // at 25 with no locks.
  if (!m_state.dataFolder.isEmpty()) {
    QSettings kept(QDir(m_state.dataFolder).filePath(kSettingsFile), QSettings::IniFormat);
    amount = kept.value(m_request.editorId + QStringLiteral("/amount"), amount).toInt();
    // A kept name that is no longer one of this sound's groups finds no box and is skipped.
    for (const QString& name : kept.value(m_request.editorId + QStringLiteral("/locked")).toStringList())
      if (QCheckBox* box = lock(name)) box->setChecked(true);
  }
  // A kept amount outside 0 to kMutateAmountMax, as from a hand-edited file, is pulled into range;
  // the next line sets the text directly because setValue emits valueChanged only when the value
  // differs from the slider's current one.
  m_amount->setValue(std::clamp(amount, 0, kMutateAmountMax));
  m_amountText->setText(QString::number(m_amount->value()) + QStringLiteral(" %"));
  connect(m_amount, &QSlider::valueChanged, this, [this] { Remember(); });
}

// Returns null for a group the sound does not have, so callers must check before using the box.
QCheckBox* MutateWindow::lock(const QString& group) const {
  const auto it = m_locks.find(group);
  return it == m_locks.end() ? nullptr : it->second;
}

// Locked names come out in std::map order, sorted by name, not in the grid's order.
MutateSettings MutateWindow::Settings() const {
  MutateSettings settings;
  settings.amount = m_amount->value();
  // The seed box never goes below 0, so the cast to unsigned keeps the value as shown.
  settings.seed = static_cast<std::uint32_t>(m_seed->value());
  for (const auto& [name, box] : m_locks)
    if (box->isChecked()) settings.locked.push_back(name.toStdString());
  return settings;
}

// Writes the whole state each time: the full list of checked groups and the current amount.
void MutateWindow::Remember() const {
  if (m_state.dataFolder.isEmpty()) return;
  QSettings kept(QDir(m_state.dataFolder).filePath(kSettingsFile), QSettings::IniFormat);
  QStringList locked;
  for (const auto& [name, box] : m_locks)
    if (box->isChecked()) locked << name;
  kept.setValue(m_request.editorId + QStringLiteral("/locked"), locked);
  kept.setValue(m_request.editorId + QStringLiteral("/amount"), m_amount->value());
}

// interpretText commits a seed typed but not yet confirmed, so the number in the box is the one
// used; the start is then retaken from the model, so "Mutate" builds on every earlier result and
// edit.
void MutateWindow::MutateNow() {
  m_seed->interpretText();
  m_start = TargetBlocks(m_state.model, m_request.target);
  Run();
}

// m_start is left as it was, so the new seed is applied to the same start as the last run.
void MutateWindow::MutateAgain() {
  m_seed->setValue(NewSeed());
  Run();
}

void MutateWindow::Run() {
  const MutateSettings settings = Settings();
  // On a false return the message is shown and m_start is kept as it was.
  if (!ApplyMutation(m_state.model, m_request.target, m_start, settings, this)) {
    m_result->setText(QStringLiteral("Nothing changed: raise the amount or unlock a group."));
    return;
  }
  // Sums the changed patches over all blocks, pairing start, result and target block by index; two
  // blocks with 3 and 5 changes report 8.
  std::size_t changed = 0;
  const auto after = TargetBlocks(m_state.model, m_request.target);
  for (std::size_t i = 0; i < after.size(); ++i)
    changed += ChangedPatches(MapKindOf(m_request.target.blocks[i]), m_start[i], after[i]).size();
  m_result->setText(QStringLiteral("Seed %1 at %2 %: %3 values differ from the start. Ctrl+Z undoes it.")
                        .arg(settings.seed)
                        .arg(settings.amount)
                        .arg(changed));
}

}  // namespace patchora
