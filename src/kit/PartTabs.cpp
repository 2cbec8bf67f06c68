#include "kit/PartTabs.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace patchora {

PartTabs::PartTabs(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PartTabs"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  for (int p = 0; p < kPartCount; ++p) {
    auto* tab = new QToolButton(this);
    tab->setObjectName(QStringLiteral("partTab%1").arg(p + 1));
    tab->setText(QString::number(p + 1));
    tab->setToolTip(QString::number(p + 1));
    tab->setAccessibleName(QStringLiteral("Part %1").arg(p + 1));
    tab->setFocusPolicy(Qt::NoFocus);
    tab->setAutoRaise(false);
    tab->setMinimumWidth(26);
    connect(tab, &QToolButton::clicked, this, [this, p] { emit partClicked(p); });
    m_tabs[static_cast<std::size_t>(p)] = tab;
    m_colours[static_cast<std::size_t>(p)] = kTonePartTabColour;
    layout->addWidget(tab);
  }
  for (int p = 0; p < kPartCount; ++p) Restyle(p);
}

void PartTabs::Restyle(int part) {
  const Rgb bg = m_colours[static_cast<std::size_t>(part)];
  const QColor text = textColour(part);
  m_tabs[static_cast<std::size_t>(part)]->setStyleSheet(
      QStringLiteral("QToolButton { background: rgb(%1,%2,%3); color: %4; border: 1px solid rgb(20,20,20);"
                     " font-weight: bold; padding: 2px 4px; }")
          .arg(bg.r)
          .arg(bg.g)
          .arg(bg.b)
          .arg(text.name()));
}

void PartTabs::SetSelected(int part) {
  if (part < 0 || part >= kPartCount) return;
  const int old = m_selected;
  m_selected = part;
  Restyle(old);
  Restyle(part);
}

void PartTabs::SetColour(int part, Rgb colour) {
  if (part < 0 || part >= kPartCount) return;
  m_colours[static_cast<std::size_t>(part)] = colour;
  Restyle(part);
}

void PartTabs::SetToolTip(int part, const QString& text) {
  if (part < 0 || part >= kPartCount) return;
  QToolButton* tab = m_tabs[static_cast<std::size_t>(part)];
  tab->setToolTip(text);
  tab->setAccessibleDescription(text);  // the part's tone, read after "Part n"
}

}  // namespace patchora
