#pragma once
// The tone editor's envelope picture: attack, decay, sustain and release as four line segments
// drawn from the stored attack, decay and release times of the current part's tone.
#include <QPoint>
#include <QWidget>
#include <array>

#include "model/EditModel.h"

namespace patchora {

// The five corners of the four segments in twips (y grows downwards), for stored values
// a, d, r (0-127) and the scale k (the diagram's width in twips / 512, rounded).
std::array<QPoint, 5> EnvelopeCorners(int attack, int decay, int release, int scale);

class EnvelopeDiagram : public QWidget {
  Q_OBJECT
 public:
  explicit EnvelopeDiagram(EditModel& model, QWidget* parent = nullptr);
  int scale() const { return m_scale; }
  // The corners drawn now.
  std::array<QPoint, 5> corners() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  EditModel& m_model;
  Subscription m_watch;
  int m_scale;
};

}  // namespace patchora
