/*
 * Builds the row of part tabs and keeps, for each one, its kind plus the selected index. Restyle
 * turns both into look states ("drum", "chosen") that the theme styles. colour and textColour give
 * the theme's colours for the same states. Clicking a tab only emits partClicked; the owner must
 * call SetSelected to move the highlight.
 */
#include "kit/PartTabs.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "kit/Theme.h"

namespace patchora {

PartTabs::PartTabs(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PartTabs"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  // Tabs are numbered from 1 in captions, names and accessible names, but from 0 in the arrays and
  // in partClicked.
  for (int p = 0; p < kPartCount; ++p) {
    auto* tab = new QToolButton(this);
    tab->setObjectName(QStringLiteral("partTab%1").arg(p + 1));
    tab->setText(QString::number(p + 1));
    tab->setToolTip(QString::number(p + 1));
    tab->setAccessibleName(QStringLiteral("Part %1").arg(p + 1));
    // A click on a tab leaves keyboard focus where it was.
    tab->setFocusPolicy(Qt::NoFocus);
    tab->setAutoRaise(false);
    tab->setMinimumWidth(26);
    connect(tab, &QToolButton::clicked, this, [this, p] { emit partClicked(p); });
    m_tabs[static_cast<std::size_t>(p)] = tab;
    m_kinds[static_cast<std::size_t>(p)] = PartTabKind::Tone;
    SetLook(tab, QStringLiteral("partTab"));
    layout->addWidget(tab);
  }
  // Styled only after all tabs exist; m_selected starts at 0, so part 1 begins chosen.
  for (int p = 0; p < kPartCount; ++p) Restyle(p);
}

void PartTabs::Restyle(int part) {
  QToolButton* tab = m_tabs[static_cast<std::size_t>(part)];
  SetLookState(tab, "drum", kind(part) == PartTabKind::Drum);
  SetLookState(tab, "chosen", part == m_selected);
}

QColor PartTabs::colour(int part) const {
  return ThemeColourOf(kind(part) == PartTabKind::Drum ? ThemeColour::DrumPartTab : ThemeColour::TonePartTab);
}

QColor PartTabs::textColour(int part) const {
  return ThemeColourOf(part == m_selected ? ThemeColour::SelectedTabText : ThemeColour::OtherTabText);
}

void PartTabs::SetSelected(int part) {
  // Out-of-range parts are ignored here, though kind() and tab() do no such check.
  if (part < 0 || part >= kPartCount) return;
  const int old = m_selected;
  m_selected = part;
  // Both tabs are restyled: selecting part 3 after part 0 clears "chosen" on tab 1 and sets it on
  // tab 4. Reselecting the same part just restyles it twice.
  Restyle(old);
  Restyle(part);
}

void PartTabs::SetKind(int part, PartTabKind kind) {
  if (part < 0 || part >= kPartCount) return;
  m_kinds[static_cast<std::size_t>(part)] = kind;
  Restyle(part);
}

void PartTabs::SetToolTip(int part, const QString& text) {
  if (part < 0 || part >= kPartCount) return;
  QToolButton* tab = m_tabs[static_cast<std::size_t>(part)];
  tab->setToolTip(text);
  tab->setAccessibleDescription(text);  // the part's tone, read after "Part n"
}

}  // namespace patchora
