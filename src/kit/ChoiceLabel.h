#pragma once
// A label that shows a parameter's value and pops up its choice menu when pressed: orange,
// yellow while the menu is open (unless it keeps its colour), orange again after a choice. A
// choice of entry i writes i through the editing model and shows the entry's own text until
// the block is shown again.
#include <QStringList>
#include <optional>

#include "kit/ClickableLabel.h"
#include "kit/ParameterBinding.h"

class QMenu;

namespace patchora {

class ChoiceLabel : public ClickableLabel {
  Q_OBJECT
 public:
  // `entries`: the menu's texts in value order.
  ChoiceLabel(EditModel& model, BlockResolver block, std::size_t offset, QStringList entries, QWidget* parent = nullptr);
  ParameterBinding* binding() const { return m_binding; }
  QMenu* menu() const { return m_menu; }
  // The octave range label keeps its colour while its menu is open.
  void SetKeepsColour(bool keeps) { m_keepsColour = keeps; }
  // A stored value above `highest` leaves the label's text as it was (the keyboard mode and
  // the MFX source know three values).
  void SetHighestShown(int highest) { m_highestShown = highest; }
  // Pops the menu up under the label (what a press does).
  void OpenMenu();
  // Entry i chosen from the menu.
  void Choose(int index);
  // Shows the stored value's text (a menu text chosen before gives way to it).
  void Redraw();

 private:
  // The theme draws the label in its open colour while the menu is up.
  void SetOpen(bool open);

  ParameterBinding* m_binding;
  QMenu* m_menu;
  QStringList m_entries;
  bool m_keepsColour = false;
  std::optional<int> m_highestShown;
};

}  // namespace patchora
