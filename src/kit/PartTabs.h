#pragma once
// The 16 part tabs of the tool bar: background by part type (drum kit or tone part), the
// selected tab's text yellow, the others orange; tooltip = part number and its tone name.
#include <QColor>
#include <QWidget>
#include <array>

#include "core/BlockSizes.h"

class QToolButton;

namespace patchora {

// Part tab background by part type: drum part (part type byte non-zero) or tone part; the
// theme holds both colours.
enum class PartTabKind { Tone, Drum };

class PartTabs : public QWidget {
  Q_OBJECT
 public:
  explicit PartTabs(QWidget* parent = nullptr);
  void SetSelected(int part);
  int selected() const { return m_selected; }
  void SetKind(int part, PartTabKind kind);
  PartTabKind kind(int part) const { return m_kinds[static_cast<std::size_t>(part)]; }
  // The colours the theme gives the tab now.
  QColor colour(int part) const;
  QColor textColour(int part) const;
  void SetToolTip(int part, const QString& text);
  QToolButton* tab(int part) const { return m_tabs[static_cast<std::size_t>(part)]; }

 signals:
  void partClicked(int part);

 private:
  void Restyle(int part);
  std::array<QToolButton*, kPartCount> m_tabs{};
  std::array<PartTabKind, kPartCount> m_kinds{};
  int m_selected = 0;
};

}  // namespace patchora
