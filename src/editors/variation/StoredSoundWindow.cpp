/*
 * Lets the user pick the sound that Compare A/B switches the instrument to, as side B for one
 * editor's sound. The CompareSideBox picks the place. Refresh reads that side from the image,
 * shows its title, enables "Use as B" only when SideSoundBlocks can give blocks for the target,
 * and asks the instrument for a side that is not held. A model observer reruns Refresh after byte
 * changes, so a requested sound updates the window when it arrives. Use hands the blocks to
 * ChooseStoredSound for the request's reference.
 */
#include "editors/variation/StoredSoundWindow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "editors/compare/CompareSideBox.h"
#include "library/SoundMorph.h"

namespace patchora {

StoredSoundWindow::StoredSoundWindow(AppState& state, SoundWindowRequest request, QWidget* parent)
    : QDialog(parent), m_state(state), m_request(std::move(request)) {
  setObjectName(QStringLiteral("storedSoundWindow"));
  setWindowTitle(QStringLiteral("A/B Stored Sound - ") + m_request.caption);
  auto* column = new QVBoxLayout(this);
  auto* note = new QLabel(QStringLiteral("Compare A/B switches the instrument between the edit (A) and this sound (B)."));
  note->setWordWrap(true);
  column->addWidget(note);
  m_side = new CompareSideBox(QStringLiteral("B"), this);
  // The box gets the target's kind before the first choice, user location 0.
  m_side->SetKind(MorphKindOf(m_request.target));
  m_side->Choose(ComparePlace::User, 0);
  column->addWidget(m_side);
  m_status = new QLabel;
  m_status->setObjectName(QStringLiteral("storedSoundStatus"));
  m_status->setWordWrap(true);
  column->addWidget(m_status);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  m_use = buttons->addButton(QStringLiteral("&Use as B"), QDialogButtonBox::ApplyRole);
  m_use->setDefault(true);
  column->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  connect(m_use, &QPushButton::clicked, this, &StoredSoundWindow::Use);
  connect(m_side, &CompareSideBox::changed, this, &StoredSoundWindow::Refresh);
  // A sound asked of the instrument arrives later.
  m_watch = m_state.model.Observe([this](const Change& change) {
    // singleShot with this as context defers Refresh until the change notification has returned,
    // and the call is dropped if the window is deleted first.
    if (change.kind == Change::Kind::Bytes) QTimer::singleShot(0, this, [this] { Refresh(); });
  });
  Refresh();
}

// Status order: a side that is not held is fetched and noted; one that does not fit is reported;
// otherwise only the two messages written here are cleared, so "B is now …" from Use stays.
void StoredSoundWindow::Refresh() {
  const auto side = m_side->Side(m_state.image());
  m_side->SetTitle(side ? QString::fromStdString(side->sound.title) : QStringLiteral("No such sound"));
  // Needs a side: with none, "Use as B" stays disabled, and while a requested sound is not yet
  // held the button stays off until it fits.
  const bool fits = side && SideSoundBlocks(m_request.target, *side).has_value();
  m_use->setEnabled(fits);
  if (side && !side->Held()) {
    m_side->Fetch(m_state.image(), m_state.link);
    m_status->setText(QStringLiteral("Not held: asked of the instrument"));
  } else if (!fits) {
    m_status->setText(QStringLiteral("This sound does not fit the editor's sound"));
  } else if (m_status->text().startsWith(QStringLiteral("Not held")) || m_status->text().startsWith(QStringLiteral("This sound"))) {
    m_status->clear();
  }
}

void StoredSoundWindow::Use() {
  const auto side = m_side->Side(m_state.image());
  // The side is read again instead of relying on the last Refresh; no blocks, no reference or a
  // false return from ChooseStoredSound all give the same message.
  const auto blocks = side ? SideSoundBlocks(m_request.target, *side) : std::nullopt;
  if (!blocks || m_request.reference == nullptr ||
      !ChooseStoredSound(*m_request.reference, m_state.model, m_request.target, *blocks)) {
    m_status->setText(QStringLiteral("This sound does not fit the editor's sound"));
    return;
  }
  // blocks is only set when side is, so side exists here.
  m_status->setText(QStringLiteral("B is now %1").arg(QString::fromStdString(side->sound.title)));
}

}  // namespace patchora
