#pragma once
// The drag controls of the editors: the pop-up ValueSlider, the horizontal BarSlider, the
// vertical drum key fader and the mixer's FaderSlider. A mouse position, in twips inside the
// control's picture, becomes a value by the control's own arithmetic; a value places the thumb.
#include <QWidget>

namespace patchora {

// LongBar: the horizontal bar of the multi-effects parameters, with a longer travel.
enum class ValueControlKind { ValueSlider, BarSlider, Fader, LongBar };

class ThumbHighlight;

class ValueControl : public QWidget {
  Q_OBJECT
 public:
  ValueControl(ValueControlKind kind, int maximum, QWidget* parent = nullptr);

  ValueControlKind kind() const { return m_kind; }
  int maximum() const { return m_maximum; }
  int value() const { return m_value; }
  // A new maximum (the mixer's faders change it with their parameter); the value is kept
  // inside it and the thumb placed anew.
  void SetMaximum(int maximum);
  // Shows a stored value (no edit is reported).
  void SetValue(int value);
  // Moves the control to `value` as one drag to it would (dragStarted, valueEdited when it
  // moves, dragFinished): how the accessibility bus sets a value.
  void EditTo(int value);
  // The value at a mouse coordinate in twips along the control's travel axis.
  int ValueAtTwips(int c) const;
  // The thumb's position in twips (top for vertical controls, left for bars).
  int ThumbTwips() const { return m_thumb; }
  // Pressing the control highlights its thumb and puts back the one highlighted before.
  void SetHighlightGroup(ThumbHighlight* group) { m_group = group; }
  // The pop-up slider reports every move of a drag, also one that leaves the value as it was
  // (it sends the value each time); the other controls report only a new value.
  void SetReportsEveryMove(bool every) { m_everyMove = every; }
  bool highlighted() const { return m_highlighted; }
  void SetHighlighted(bool on);

  QSize sizeHint() const override;

 signals:
  // The user dragged the control to a new value.
  void valueEdited(int value);
  // A press starts a drag and the release ends it: the edits between are one undo step. While
  // Shift is held the thumb follows the pointer a tenth as fast (fine drag).
  void dragStarted();
  void dragFinished();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool Vertical() const { return m_kind != ValueControlKind::BarSlider && m_kind != ValueControlKind::LongBar; }
  int TravelTwips() const;
  int ThumbFor(int value) const;
  void TrackMouse(QMouseEvent* event);
  int FineValue(double pixels) const;

  ValueControlKind m_kind;
  int m_maximum;
  int m_value = 0;
  int m_thumb = 0;
  bool m_highlighted = false;
  bool m_dragging = false;  // the left button went down on the control and is held
  bool m_everyMove = false;
  // Fine drag: the pointer place and the value where Shift took over.
  bool m_fine = false;
  double m_fineFrom = 0;
  int m_fineValue = 0;
  ThumbHighlight* m_group = nullptr;
};

// One highlighted thumb at a time among the controls of a window.
class ThumbHighlight {
 public:
  void Press(ValueControl* control);
  ValueControl* current() const { return m_current; }

 private:
  ValueControl* m_current = nullptr;
};

}  // namespace patchora
