/*
 * Builds one menu action per entry, opens the menu under the label on a press, and redraws from
 * the binding's refresh. The theme's open state follows the menu as it shows and hides.
 */
#include "kit/ChoiceLabel.h"

#include <QMenu>

#include "kit/Theme.h"
#include "kit/ValueGestures.h"

namespace patchora {

ChoiceLabel::ChoiceLabel(EditModel& model, BlockResolver block, std::size_t offset, QStringList entries,
                         QWidget* parent)
    : ClickableLabel({}, parent), m_binding(new ParameterBinding(model, std::move(block), offset, this)),
      m_menu(new QMenu(this)), m_entries(std::move(entries)) {
  m_menu->setObjectName(QStringLiteral("choiceMenu"));
  for (int i = 0; i < m_entries.size(); ++i)
    connect(m_menu->addAction(m_entries[i]), &QAction::triggered, this, [this, i] { Choose(i); });
  connect(m_menu, &QMenu::aboutToShow, this, [this] {
    // A label set to keep its colour is never marked open.
    if (!m_keepsColour) SetOpen(true);
  });
  connect(m_menu, &QMenu::aboutToHide, this, [this] { SetOpen(false); });
  connect(this, &ClickableLabel::pressed, this, &ChoiceLabel::OpenMenu);
  connect(m_binding, &ParameterBinding::refresh, this, &ChoiceLabel::Redraw);
  m_binding->Describe(this);
  ValueGestures::Attach(this, m_binding);
  SetLook(this, QStringLiteral("opener"));
  SetOpen(false);
  Redraw();
}

void ChoiceLabel::OpenMenu() { m_menu->popup(mapToGlobal(QPoint(0, height()))); }

void ChoiceLabel::Choose(int index) {
  if (index < 0 || index >= m_entries.size()) return;
  // The choice is stored and sent also when it is the entry shown already.
  if (m_binding->model().SetAlways(m_binding->ref(), index, m_binding)) setText(m_entries[index]);
  SetOpen(false);
}

void ChoiceLabel::SetOpen(bool open) { SetLookState(this, "open", open); }

void ChoiceLabel::Redraw() {
  const std::optional<int> value = m_binding->value();
  // A value above the highest shown leaves the previous text in place: with highest 2, a stored 3
  // keeps whatever was shown before.
  if (m_highestShown && value && *value > *m_highestShown) return;
  setText(m_binding->text());
}

}  // namespace patchora
