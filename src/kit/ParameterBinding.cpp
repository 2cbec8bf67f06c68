#include "kit/ParameterBinding.h"

#include <QWidget>

#include "core/BlockSizes.h"
#include "kit/ControlAccessible.h"
#include "params/ValueTexts.h"

namespace patchora {

BlockResolver FixedBlock(BlockRef block) {
  return [block](const EditModel&) { return block; };
}

BlockResolver CurrentPartBlock(BlockKind kind) {
  return [kind](const EditModel& model) { return BlockRef{kind, model.Selected(Selection::CurrentPart), 0}; };
}

BlockResolver CurrentDrumKitBlock(int sub) {
  return [sub](const EditModel& model) {
    return BlockRef{BlockKind::TempDrumBlock, model.Selected(Selection::CurrentDrumKit), sub};
  };
}

BlockResolver CurrentDrumKeyBlock() {
  return [](const EditModel& model) {
    return BlockRef{BlockKind::TempDrumBlock, model.Selected(Selection::CurrentDrumKit),
                    model.Selected(Selection::CurrentDrumBlock) + 1};
  };
}

ParameterDomain DomainOf(MapKind kind, std::size_t offset) {
  const auto map = ParameterMapOf(kind);
  if (offset >= map.size()) return {};
  const ValueRange range = ValueRangeOf(map[offset]);
  return {range.minimum, range.maximum};
}

ParameterBinding::ParameterBinding(EditModel& model, BlockResolver block, std::size_t offset, QObject* parent)
    : QObject(parent), m_model(model), m_block(std::move(block)), m_offset(offset) {
  m_watch = m_model.Observe([this](const Change& change) { OnChange(change); });
}

const ParameterSpec& ParameterBinding::param() const {
  return ParameterMapOf(MapKindOf(block()))[m_offset];
}

ParameterDomain ParameterBinding::domain() const { return DomainOf(MapKindOf(block()), m_offset); }

QString ParameterBinding::label() const {
  return QString::fromStdString(ParameterLabel(MapKindOf(block()), m_offset));
}

bool ParameterBinding::Edit(int value) { return m_model.Set(ref(), value, this); }

bool ParameterBinding::Rename(const QString& name) { return m_model.SetName(block(), name.toStdString(), this); }

void ParameterBinding::BeginDrag() { m_model.BeginStep(label().toStdString()); }

void ParameterBinding::EndDrag() { m_model.EndStep(); }

void ParameterBinding::Describe(QWidget* control) const {
  ExposeBinding(control, const_cast<ParameterBinding*>(this));
  control->setAccessibleName(label());
  control->setToolTip(label());
}

void ParameterBinding::OnChange(const Change& change) {
  if (change.kind == Change::Kind::Selection) {
    // The current part, kit or key block moved: the binding now shows another block.
    if (change.selection != Selection::EditorMode) emit refresh();
    return;
  }
  const BlockRef shown = block();
  if (!change.Touches(shown)) return;
  const ParameterSpec& p = param();
  // A two-byte value is redrawn when either of its bytes changed.
  const std::size_t first = p.lead;
  std::size_t last = m_offset;
  if (IsTwoByte(p)) last = first + ParameterWidth(MapKindOf(shown), first) - 1;
  if (p.rule == TextRule::Name) last = first + kNameLength - 1;
  if (change.first > last || change.first + change.count <= first) return;
  emit refresh();
}

}  // namespace patchora
