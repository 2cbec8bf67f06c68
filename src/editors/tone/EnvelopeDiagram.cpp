/*
 * Draws the current part's tone envelope as four connected line segments. The corner positions
 * come from the stored attack, decay and release bytes and are laid out in twips, then turned into
 * pixels when painted. A model subscription schedules a repaint when the part selection or a tone
 * block changes.
 */
#include "editors/tone/EnvelopeDiagram.h"

#include <QPainter>
#include <cmath>

#include "kit/Theme.h"
#include "kit/Twips.h"
#include "core/BlockSizes.h"
#include "params/ToneMap.h"

namespace patchora {

namespace {
// The diagram's size in twips; the width also sets the step scale, 6144 / 512 = 12.
constexpr int kWidthTwips = 6144;
constexpr int kHeightTwips = 720;
constexpr int kLeft = 30;
constexpr int kBottom = 615;
constexpr int kPeak = 100;
// y of the sustain level, between the peak at 100 and the baseline at 615; y grows downwards, so a
// smaller y is higher.
constexpr int kSustain = 300;
// The sustain stretch has a fixed length of 128 steps, whatever the tone holds.
constexpr int kSustainLength = 128;
}  // namespace

// Each corner's x adds one time times the scale to the previous x. With scale 12 and every value
// 64, the x values are 30, 798, 1566, 3102 and 3870. With every value 127, the last corner lands
// at 30 + 3·127·12 + 128·12 = 6138, inside the 6144 width.
std::array<QPoint, 5> EnvelopeCorners(int attack, int decay, int release, int scale) {
  std::array<QPoint, 5> p;
  p[0] = QPoint(kLeft, kBottom);
  p[1] = QPoint(p[0].x() + attack * scale, kPeak);
  p[2] = QPoint(p[1].x() + decay * scale, kSustain);
  p[3] = QPoint(p[2].x() + kSustainLength * scale, kSustain);
  p[4] = QPoint(p[3].x() + release * scale, kBottom);
  return p;
}

EnvelopeDiagram::EnvelopeDiagram(EditModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_scale(static_cast<int>(std::lround(kWidthTwips / 512.0))) {
  setAccessibleName(QStringLiteral("Envelope"));
  setFixedSize(sizeHint());
  setToolTip(QStringLiteral("Envelope"));
  // A change to any part's tone block repaints, not only a change to the shown part's.
  m_watch = m_model.Observe([this](const Change& change) {
    if (change.kind == Change::Kind::Selection ? change.selection == Selection::CurrentPart
                                               : change.block.kind == BlockKind::PartTone)
      update();
  });
}

std::array<QPoint, 5> EnvelopeDiagram::corners() const {
  const ByteString& tone = m_model.Block(BlockRef{BlockKind::PartTone, m_model.Selected(Selection::CurrentPart), 0});
  // A block that doesn't have exactly kToneSize bytes draws every time as 64, a mid-range curve,
  // instead of reading past its end.
  const auto at = [&](std::size_t offset) { return tone.size() == kToneSize ? tone[offset] : 64; };
  return EnvelopeCorners(at(kToneAttackOffset), at(kToneDecayOffset), at(kToneReleaseOffset), m_scale);
}

QSize EnvelopeDiagram::sizeHint() const { return {TwipsToPixels(this, kWidthTwips), TwipsToPixels(this, kHeightTwips)}; }

void EnvelopeDiagram::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ThemeColourOf(ThemeColour::CurveBackground));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(ThemeColourOf(ThemeColour::Curve), 2));
  const auto c = corners();
  // Twips become pixels at paint time, so the curve follows the widget's current scaling.
  const auto px = [this](const QPoint& t) { return QPointF(TwipsToPixels(this, t.x()), TwipsToPixels(this, t.y())); };
  for (std::size_t i = 0; i + 1 < c.size(); ++i) painter.drawLine(px(c[i]), px(c[i + 1]));
}

}  // namespace patchora
