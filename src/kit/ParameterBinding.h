#pragma once
// A control bound to one parameter of the editing model. The block may follow a selection
// (the current part, the current drum kit and key block), so one binding serves whichever part
// or kit is shown. An edit of the control goes to the model; a change notice that covers the
// parameter, or a selection change that moves the block, redraws the control with its
// signals blocked, so nothing is sent back (no echo). The notices reach the binding through
// the model's ChangeDispatcher, which redraws it once on the next turn of the event loop
// however many notices covered it in this one. The control's accessible name and tooltip are
// the parameter's label.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "model/EditModel.h"
#include "params/ParameterMap.h"

class QLabel;
class QWidget;

namespace patchora {

// Which block a binding edits right now.
using BlockResolver = std::function<BlockRef(const EditModel&)>;
BlockResolver FixedBlock(BlockRef block);
// A block of the current part (BlockKind::Part or BlockKind::PartTone).
BlockResolver CurrentPartBlock(BlockKind kind);
// Block `sub` (0-4) of the current temporary drum kit.
BlockResolver CurrentDrumKitBlock(int sub);
// The key block (1-4) the drum editor shows of the current temporary kit.
BlockResolver CurrentDrumKeyBlock();

// The range of the value a control edits: the map's range, or the combined tempo (20-250) and
// fine tune (-100..100).
struct ParameterDomain {
  int minimum = 0;
  int maximum = 127;
};
ParameterDomain DomainOf(MapKind kind, std::size_t offset);

class ChangeDispatcher;

class ParameterBinding : public QObject {
  Q_OBJECT
 public:
  ParameterBinding(EditModel& model, BlockResolver block, std::size_t offset, QObject* parent = nullptr);
  ~ParameterBinding() override;

  EditModel& model() const { return m_model; }
  BlockRef block() const { return m_block(m_model); }
  std::size_t offset() const { return m_offset; }
  ParamRef ref() const { return {block(), m_offset}; }
  const ParameterSpec& param() const;
  ParameterDomain domain() const;
  // "Chorus Level": the label screen readers and tooltips give.
  QString label() const;

  std::optional<int> value() const { return m_model.Value(ref()); }
  QString text() const { return QString::fromStdString(m_model.Text(ref())); }

  // Sends the edit to the model; false when it was refused.
  bool Edit(int value);
  bool Rename(const QString& name);
  // A drag of the control is one undo step.
  void BeginDrag();
  void EndDrag();

  // Gives `control` (and the label that shows the value text, if any) the parameter's label as
  // accessible name and tooltip.
  void Describe(QWidget* control) const;

 signals:
  // The shown value changed (from anywhere but this binding): redraw.
  void refresh();

 private:
  friend class ChangeDispatcher;

  EditModel& m_model;
  BlockResolver m_block;
  std::size_t m_offset;
  std::shared_ptr<ChangeDispatcher> m_dispatcher;
  // Kept by the dispatcher: the block shown when it last looked, the bytes that redraw the
  // control, whether a redraw is due, and the binding's place in its list.
  BlockRef m_shown;
  std::size_t m_first = 0;
  std::size_t m_last = 0;
  bool m_marked = false;
  std::size_t m_slot = 0;
};

}  // namespace patchora
