#pragma once
// The 16 part tabs of the tool bar: background by part type (drum kit or tone part), the
// selected tab's text yellow, the others orange; tooltip = part number and its tone name.
#include <QColor>
#include <QWidget>
#include <array>

#include "core/BlockSizes.h"

class QToolButton;

namespace patchora {

// Part tab background: drum part (part type byte non-zero) or tone part.
struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
inline constexpr Rgb kDrumPartTabColour{85, 69, 36};
inline constexpr Rgb kTonePartTabColour{38, 85, 49};

inline const QColor kSelectedTabText(255, 255, 0);
inline const QColor kOtherTabText(211, 147, 39);

class PartTabs : public QWidget {
  Q_OBJECT
 public:
  explicit PartTabs(QWidget* parent = nullptr);
  void SetSelected(int part);
  int selected() const { return m_selected; }
  void SetColour(int part, Rgb colour);
  Rgb colour(int part) const { return m_colours[static_cast<std::size_t>(part)]; }
  QColor textColour(int part) const { return part == m_selected ? kSelectedTabText : kOtherTabText; }
  void SetToolTip(int part, const QString& text);
  QToolButton* tab(int part) const { return m_tabs[static_cast<std::size_t>(part)]; }

 signals:
  void partClicked(int part);

 private:
  void Restyle(int part);
  std::array<QToolButton*, kPartCount> m_tabs{};
  std::array<Rgb, kPartCount> m_colours{};
  int m_selected = 0;
};

}  // namespace patchora
