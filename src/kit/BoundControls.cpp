/*
 * Builds the widget for one parameter binding and keeps the two in step: each maker wires the
 * control's edits into the binding, connects the binding's refresh to a draw routine and draws
 * once when built. MakeBoundControl picks the maker from the parameter's edit kind and adds value
 * gestures to bars, switches and menus. ChoiceTexts derives a menu's texts by trying each value of
 * the domain in a copy of the block. BoundField lays out a caption, the control and a value text
 * in a row around a binding it creates.
 */
#include "kit/BoundControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "kit/OnOffSwitch.h"
#include "kit/ValueControl.h"
#include "kit/ValueGestures.h"
#include "core/BlockSizes.h"

namespace patchora {

namespace {

// Value controls show value - minimum on a travel of maximum - minimum.
QWidget* MakeValueControl(ParameterBinding* binding, QWidget* parent, ValueControlKind kind) {
  // Positions run from 0 to maximum - minimum. With a domain of 1..16 the travel is 15, a stored 5
  // draws at position 4, and an edit to position 4 stores 5.
  const ParameterDomain d = binding->domain();
  auto* control = new ValueControl(kind, d.maximum - d.minimum, parent);
  const auto draw = [binding, control, d] {
    // Blocked so that drawing the stored value does not emit valueEdited and write that value back
    // as an edit.
    const QSignalBlocker block(control);
    // A binding with no value draws at position 0.
    control->SetValue(binding->value().value_or(d.minimum) - d.minimum);
  };
  QObject::connect(control, &ValueControl::valueEdited, binding, [binding, d](int v) { binding->Edit(v + d.minimum); });
  QObject::connect(control, &ValueControl::dragStarted, binding, &ParameterBinding::BeginDrag);
  QObject::connect(control, &ValueControl::dragFinished, binding, &ParameterBinding::EndDrag);
  QObject::connect(binding, &ParameterBinding::refresh, control, draw);
  draw();
  return control;
}

QWidget* MakeSwitch(ParameterBinding* binding, QWidget* parent) {
  auto* control = new OnOffSwitch(parent);
  const auto draw = [binding, control] {
    const QSignalBlocker block(control);
    control->SetValue(binding->value().value_or(0));
  };
  QObject::connect(control, &OnOffSwitch::valueEdited, binding, [binding, draw](int v) {
    // A refused edit is drawn over with the stored value, so the switch does not stay in the state
    // the user clicked.
    if (!binding->Edit(v)) draw();
  });
  QObject::connect(binding, &ParameterBinding::refresh, control, draw);
  draw();
  return control;
}

QWidget* MakeChoiceMenu(ParameterBinding* binding, QWidget* parent, const QStringList& entries) {
  auto* control = new QToolButton(parent);
  control->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(control);
  control->setMenu(menu);
  const ParameterDomain d = binding->domain();
  // Rebuilt each time the menu is about to show, so its texts follow the block the binding shows
  // at that moment.
  const auto fill = [binding, menu, entries, d] {
    menu->clear();
    const QStringList texts = entries.isEmpty() ? ChoiceTexts(binding->model(), binding->ref()) : entries;
    for (int i = 0; i < texts.size(); ++i)
      QObject::connect(menu->addAction(texts[i]), &QAction::triggered, binding,
                       // A choice is stored and sent also when it is the entry shown already.
                       [binding, v = d.minimum + i] { binding->model().SetAlways(binding->ref(), v, binding); });
  };
  QObject::connect(menu, &QMenu::aboutToShow, control, fill);
  // Wide enough for its longest entry, whichever value it shows: the text is centred and the
  // menu arrow sits in the right corner, so the room of the arrow is kept on both sides. The
  // texts are known once the parameter's block is there, which may be after the control.
  auto fitted = std::make_shared<bool>(false);
  // The flag is shared by every copy of this lambda. The width is measured once, at the first draw
  // that finds texts; until then each draw tries again.
  const auto fit = [binding, control, entries, fitted] {
    if (*fitted) return;
    const QStringList texts = entries.isEmpty() ? ChoiceTexts(binding->model(), binding->ref()) : entries;
    if (texts.isEmpty()) return;
    *fitted = true;
    int widest = 0;
    for (const QString& text : texts) {
      // Each text is set in turn only to read the button's size hint; draw sets the shown text
      // right after.
      control->setText(text);
      widest = std::max(widest, control->sizeHint().width());
    }
    const int arrow = control->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, control);
    // For example, a widest hint of 80 and an arrow of 12 give a minimum width of 104.
    control->setMinimumWidth(widest + 2 * arrow);
  };
  const auto draw = [binding, control, entries, d, fit] {
    fit();
    const int index = binding->value().value_or(d.minimum) - d.minimum;
    // The window's own entry is shown when the index falls inside entries; otherwise the binding's
    // value text is shown.
    control->setText(!entries.isEmpty() && index >= 0 && index < entries.size() ? entries[index] : binding->text());
  };
  QObject::connect(binding, &ParameterBinding::refresh, control, draw);
  draw();
  return control;
}

QWidget* MakeRenameBox(ParameterBinding* binding, QWidget* parent) {
  auto* control = new QLineEdit(parent);
  control->setMaxLength(static_cast<int>(kNameLength));
  const auto draw = [binding, control] {
    const QSignalBlocker block(control);
    control->setText(binding->text().trimmed());
  };
  QObject::connect(control, &QLineEdit::editingFinished, binding, [binding, control, draw] {
    // The texts are compared trimmed, so leaving the box without a real change stores nothing.
    // Draw then shows the stored name whether or not the rename took.
    if (control->text() != binding->text().trimmed()) binding->Rename(control->text());
    draw();
  });
  QObject::connect(binding, &ParameterBinding::refresh, control, draw);
  draw();
  return control;
}

QWidget* MakeText(ParameterBinding* binding, QWidget* parent) {
  auto* control = new QLabel(parent);
  const auto draw = [binding, control] { control->setText(binding->text()); };
  QObject::connect(binding, &ParameterBinding::refresh, control, draw);
  draw();
  return control;
}

}  // namespace

QStringList ChoiceTexts(const EditModel& model, const ParamRef& ref) {
  QStringList texts;
  ByteString block = model.Block(ref.block);
  // A block of the wrong size, or an offset outside it, gives no texts; fit in MakeChoiceMenu then
  // waits for a later draw.
  if (block.size() != BlockSize(ref.block) || ref.offset >= block.size()) return texts;
  const MapKind kind = MapKindOf(ref.block);
  const ParameterDomain d = DomainOf(kind, ref.offset);
  // Each value of the domain is written into the copy of the block and its shown text is read
  // there, so a text can depend on the rest of the block and on the instrument.
  for (int v = d.minimum; v <= d.maximum; ++v) {
    block[ref.offset] = static_cast<std::uint8_t>(v);
    texts << QString::fromStdString(ShownText(kind, block, ref.offset, &model.instrument()));
  }
  return texts;
}

QWidget* MakeBoundControl(ParameterBinding* binding, QWidget* parent, const QStringList& entries) {
  QWidget* control = nullptr;
  // Both bar kinds and the scroll bar share the bar slider; any kind not listed shows as plain
  // text.
  switch (binding->param().edit) {
    case EditKind::BarSlider:
    case EditKind::BarWithArrows:
    case EditKind::ScrollBar: control = MakeValueControl(binding, parent, ValueControlKind::BarSlider); break;
    case EditKind::KeyFader: control = MakeValueControl(binding, parent, ValueControlKind::Fader); break;
    case EditKind::ValueSlider: control = MakeValueControl(binding, parent, ValueControlKind::ValueSlider); break;
    case EditKind::OnOffSwitch: control = MakeSwitch(binding, parent); break;
    case EditKind::ChoiceMenu: control = MakeChoiceMenu(binding, parent, entries); break;
    case EditKind::Rename: control = MakeRenameBox(binding, parent); break;
    default: control = MakeText(binding, parent); break;
  }
  binding->Describe(control);
  // Bars, faders, switches and menus are typed, wheeled, reset and reached by keyboard.
  if (control->inherits("patchora::ValueControl") || control->inherits("patchora::OnOffSwitch") ||
      binding->param().edit == EditKind::ChoiceMenu)
    ValueGestures::Attach(control, binding);
  return control;
}

BoundField::BoundField(EditModel& model, BlockResolver block, std::size_t offset, const QString& caption,
                       QWidget* parent, const QStringList& entries)
    : QWidget(parent), m_binding(new ParameterBinding(model, std::move(block), offset, this)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  // An empty caption takes the binding's label.
  m_title = new QLabel(caption.isEmpty() ? m_binding->label() : caption, this);
  m_control = MakeBoundControl(m_binding, this, entries);
  m_value = new QLabel(this);
  m_value->setMinimumWidth(48);
  m_binding->Describe(m_value);
  const auto draw = [this] { m_value->setText(m_binding->text()); };
  connect(m_binding, &ParameterBinding::refresh, m_value, draw);
  draw();
  row->addWidget(m_title);
  row->addWidget(m_control, 1);
  row->addWidget(m_value);
  // Menus, name boxes and plain texts show their value themselves.
  const EditKind edit = m_binding->param().edit;
  m_value->setVisible(edit != EditKind::ChoiceMenu && edit != EditKind::Rename && edit != EditKind::None);
  // The caption's mnemonic, if it has one, moves focus to the control.
  m_title->setBuddy(m_control);
  setAccessibleName(m_binding->label());
}

}  // namespace patchora
