/*
 * Makes the resolvers that pick a binding's block, and the binding itself. A resolver is called on
 * every access, so a binding follows the model's selection with no extra bookkeeping. Each binding
 * joins its model's shared ChangeDispatcher on construction and leaves it on destruction. It sends
 * edits with itself as origin.
 */
#include "kit/ParameterBinding.h"

#include <QWidget>

#include "core/BlockSizes.h"
#include "kit/ChangeDispatcher.h"
#include "kit/ControlAccessible.h"
#include "params/ValueTexts.h"

namespace patchora {

BlockResolver FixedBlock(BlockRef block) {
  return [block](const EditModel&) { return block; };
}

BlockResolver CurrentPartBlock(BlockKind kind) {
  // The part is read from the selection at each call, so choosing another part moves every binding
  // made with this resolver.
  return [kind](const EditModel& model) { return BlockRef{kind, model.Selected(Selection::CurrentPart), 0}; };
}

BlockResolver CurrentDrumKitBlock(int sub) {
  return [sub](const EditModel& model) {
    return BlockRef{BlockKind::TempDrumBlock, model.Selected(Selection::CurrentDrumKit), sub};
  };
}

BlockResolver CurrentDrumKeyBlock() {
  return [](const EditModel& model) {
    // The selected drum block is zero-based while key blocks are sub 1-4: selection 0 gives sub 1,
    // and selection 3 gives sub 4.
    return BlockRef{BlockKind::TempDrumBlock, model.Selected(Selection::CurrentDrumKit),
                    model.Selected(Selection::CurrentDrumBlock) + 1};
  };
}

ParameterDomain DomainOf(MapKind kind, std::size_t offset) {
  const auto map = ParameterMapOf(kind);
  // An offset past the map gives the default range 0-127.
  if (offset >= map.size()) return {};
  const ValueRange range = ValueRangeOf(map[offset]);
  return {range.minimum, range.maximum};
}

ParameterBinding::ParameterBinding(EditModel& model, BlockResolver block, std::size_t offset, QObject* parent)
    : QObject(parent), m_model(model), m_block(std::move(block)), m_offset(offset),
      m_dispatcher(ChangeDispatcher::For(model)) {
  m_dispatcher->Add(this);
}

ParameterBinding::~ParameterBinding() { m_dispatcher->Remove(this); }

const ParameterSpec& ParameterBinding::param() const {
  // Unlike DomainOf, this indexes the map without a bounds check.
  return ParameterMapOf(MapKindOf(block()))[m_offset];
}

ParameterDomain ParameterBinding::domain() const { return DomainOf(MapKindOf(block()), m_offset); }

QString ParameterBinding::label() const {
  return QString::fromStdString(ParameterLabel(MapKindOf(block()), m_offset));
}

bool ParameterBinding::Edit(int value) { return m_model.Set(ref(), value, this); }

bool ParameterBinding::Rename(const QString& name) { return m_model.SetName(block(), name.toStdString(), this); }

// The undo step is named after the parameter's label.
void ParameterBinding::BeginDrag() { m_model.BeginStep(label().toStdString()); }

void ParameterBinding::EndDrag() { m_model.EndStep(); }

void ParameterBinding::Describe(QWidget* control) const {
  // ExposeBinding takes a non-const binding, so constness is cast away here.
  ExposeBinding(control, const_cast<ParameterBinding*>(this));
  control->setAccessibleName(label());
  control->setToolTip(label());
}

}  // namespace patchora
