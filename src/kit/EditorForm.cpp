/*
 * Turns a form's declared fields into live, bound widgets. For each FieldSpec, MakeField resolves
 * the field's block (its own resolver or the form's), reads that block's map kind, picks the
 * caption text and builds the widget for the field's kind around a ParameterBinding. PlaceForm
 * then puts each widget, with its separate caption where the kind has one, into a grid, a box or
 * any other layout. Every placed widget carries its parameter offset as a dynamic property, so
 * FieldOf and PlacedWidgetOf can find it later among a form's children, while Find searches the
 * returned list instead.
 */
#include "kit/EditorForm.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

#include "kit/ChoiceLabel.h"
#include "kit/ClickableLabel.h"
#include "kit/StepArrows.h"
#include "kit/StepBarField.h"
#include "kit/Theme.h"
#include "kit/ValueControl.h"
#include "kit/ValueGestures.h"

namespace patchora {

namespace {

// The dynamic property that Mark writes and Marked reads; the offset is stored as qulonglong
// because QVariant has no size_t type.
const char* const kOffsetProperty = "parameterOffset";

void Mark(QWidget* widget, std::size_t offset) { widget->setProperty(kOffsetProperty, static_cast<qulonglong>(offset)); }

bool Marked(const QWidget* widget, std::size_t offset) {
  // A widget without the property yields an invalid QVariant, so an unmarked widget never matches,
  // even for offset 0, where toULongLong would also give 0.
  const QVariant mark = widget->property(kOffsetProperty);
  return mark.isValid() && mark.toULongLong() == offset;
}

// The map's entry for the field, read from the block the field shows when it is built (a
// block that follows the current part or kit keeps its kind).
const ParameterSpec* MapRowOf(MapKind kind, std::size_t offset) {
  const auto map = ParameterMapOf(kind);
  // Null for an offset past the map, so callers fall back: no menu entries, and a bias of 0 for an
  // arrow bar.
  return offset < map.size() ? &map[offset] : nullptr;
}

QString CaptionText(MapKind kind, std::size_t offset, CaptionSource source) {
  switch (source) {
    case CaptionSource::Caption: return QString::fromStdString(ParameterCaption(kind, offset));
    case CaptionSource::None: return {};
    // Bare takes the map row's own label when it is in range and non-empty; otherwise it falls
    // through, as Label does, to ParameterLabel.
    case CaptionSource::Bare: {
      const auto map = ParameterMapOf(kind);
      if (offset < map.size() && !map[offset].label.empty())
        return QString::fromUtf8(map[offset].label.data(), static_cast<qsizetype>(map[offset].label.size()));
      break;
    }
    case CaptionSource::Label: break;
  }
  return QString::fromStdString(ParameterLabel(kind, offset));
}

QStringList EntriesOf(MapKind kind, const FieldSpec& f) {
  QStringList texts;
  // Only Choice fields and fields flagged menuEntries get entries; every other field passes an
  // empty list to its control.
  if (!f.menuEntries && f.kind != FieldKind::Choice) return texts;
  if (const ParameterSpec* row = MapRowOf(kind, f.offset))
    for (const std::string& entry : ChoiceMenuEntries(row->menu)) texts << QString::fromStdString(entry);
  return texts;
}

void Highlight(ValueControl* bar, const FormParts& parts) {
  if (bar != nullptr && parts.highlight != nullptr) bar->SetHighlightGroup(parts.highlight);
}

// One field's widgets; `caption` is set for a Control field, whose caption is placed apart
// from its control.
PlacedField MakeField(const FieldSpec& f, const BlockResolver& formBlock, EditModel& model, QWidget* parent,
                      const FormParts& parts, QLabel*& caption) {
  // The block is resolved once, at build time, only to learn the map kind; the binding keeps the
  // resolver itself.
  const BlockResolver block = f.block ? f.block : formBlock;
  const MapKind kind = MapKindOf(block(model));
  const QString text = CaptionText(kind, f.offset, f.caption);
  PlacedField placed{&f};
  switch (f.kind) {
    case FieldKind::Field: {
      auto* field = new BoundField(model, block, f.offset, text, parent, EntriesOf(kind, f));
      // BoundField always builds its title, so a field without a caption hides it rather than
      // omitting it.
      if (f.caption == CaptionSource::None) field->title()->hide();
      Highlight(qobject_cast<ValueControl*>(field->control()), parts);
      placed = {&f, field, field->control(), field->binding()};
      break;
    }
    case FieldKind::Control: {
      auto* binding = new ParameterBinding(model, block, f.offset, parent);
      QWidget* control = MakeBoundControl(binding, parent, EntriesOf(kind, f));
      if (f.caption != CaptionSource::None) {
        caption = new QLabel(text, parent);
        // The buddy lets the caption's mnemonic move focus to the control.
        caption->setBuddy(control);
      }
      placed = {&f, control, control, binding};
      break;
    }
    case FieldKind::StepBar: {
      auto* field = new StepBarField(model, block, f.offset, text, parent);
      Highlight(field->bar(), parts);
      placed = {&f, field, field->bar(), field->binding()};
      break;
    }
    case FieldKind::ArrowBar: {
      // ArrowBar dereferences parts.repeat just below, so a form with such a field must supply
      // one.
      Q_ASSERT(parts.repeat != nullptr);
      // The number's click sets the value the map shows as 0.
      const ParameterSpec* row = MapRowOf(kind, f.offset);
      auto* field = new ArrowBarField(model, block, f.offset, *parts.repeat, text, row != nullptr ? row->bias : 0,
                                      parent);
      if (parts.highlight != nullptr) field->SetHighlightGroup(parts.highlight);
      placed = {&f, field, field->bar(), field->binding()};
      break;
    }
    case FieldKind::Choice: {
      auto* label = new ChoiceLabel(model, block, f.offset, EntriesOf(kind, f), parent);
      if (f.caption != CaptionSource::None) caption = new QLabel(text, parent);
      placed = {&f, label, label, label->binding()};
      break;
    }
    case FieldKind::ValueLabel: {
      auto* value = new ClickableLabel({}, parent);
      // The binding is parented to the label, so it is destroyed with it.
      auto* binding = new ParameterBinding(model, block, f.offset, value);
      binding->Describe(value);
      const auto draw = [binding, value] { value->setText(binding->text()); };
      QObject::connect(binding, &ParameterBinding::refresh, value, draw);
      // The first draw fills the label with the current value; refresh redraws it only on later
      // changes.
      draw();
      ValueGestures::Attach(value, binding);
      // Created as a ClickableLabel but returned through a QLabel*; the window connects what a
      // press does.
      if (f.caption != CaptionSource::None) caption = new ClickableLabel(text, parent);
      placed = {&f, value, value, binding};
      break;
    }
    case FieldKind::Text: {
      auto* binding = new ParameterBinding(model, block, f.offset, parent);
      auto* label = new QLabel(parent);
      binding->Describe(label);
      const auto draw = [binding, label] { label->setText(binding->text()); };
      QObject::connect(binding, &ParameterBinding::refresh, label, draw);
      draw();
      placed = {&f, label, label, binding};
      break;
    }
  }
  // The mark goes on the outer widget (the BoundField itself, not its bar), which is what FieldOf
  // and PlacedWidgetOf search.
  Mark(placed.widget, f.offset);
  // A screen reader names the control by the caption the window shows where the map's label
  // does not hold it ("MFX Master Switch" shown for the label "MFX Master Sw.").
  QString heard = text.trimmed();
  while (heard.endsWith(QLatin1Char(':'))) heard.chop(1);  // "Keyboard Mode:" names "Keyboard Mode"
  // The control keeps its own name when that name already contains the caption, ignoring case:
  // "Keyboard Mode" leaves "keyboard mode level" as it is. A BoundField's frame and value label
  // get the same name, so the bus reads one name for all three.
  if (f.caption != CaptionSource::None && !heard.isEmpty() &&
      !placed.control->accessibleName().contains(heard, Qt::CaseInsensitive)) {
    placed.control->setAccessibleName(heard);
    if (auto* field = qobject_cast<BoundField*>(placed.widget)) {
      field->setAccessibleName(heard);
      field->valueLabel()->setAccessibleName(heard);
    }
  }
  if (!f.objectName.isEmpty()) placed.widget->setObjectName(f.objectName);
  if (!f.look.isEmpty()) SetLook(placed.control, f.look);
  return placed;
}

}  // namespace

std::vector<PlacedField> PlaceForm(const FormSpec& declared, EditModel& model, QLayout* layout, QWidget* parent,
                                   const FormParts& parts) {
  std::vector<PlacedField> placed;
  placed.reserve(declared.fields.size());
  // Both casts are tried, and a grid is not a box, so at most one of them is non-null.
  auto* grid = qobject_cast<QGridLayout*>(layout);
  auto* box = qobject_cast<QBoxLayout*>(layout);
  for (const FieldSpec& f : declared.fields) {
    QLabel* caption = nullptr;
    const PlacedField field = MakeField(f, declared.block, model, parent, parts, caption);
    if (grid != nullptr) {
      if (caption != nullptr) {
        // The caption takes one cell at the declared column and the control starts one column to
        // its right: a Control field at column 0 fills columns 0 and 1.
        grid->addWidget(caption, f.row, f.column);
        grid->addWidget(field.widget, f.row, f.column + 1, f.rowSpan, f.columnSpan, f.alignment);
      } else {
        grid->addWidget(field.widget, f.row, f.column, f.rowSpan, f.columnSpan, f.alignment);
      }
    } else if (box != nullptr) {
      if (caption != nullptr) box->addWidget(caption);
      box->addWidget(field.widget);
    } else if (layout != nullptr) {
      if (caption != nullptr) layout->addWidget(caption);
      layout->addWidget(field.widget);
    }
    placed.push_back(field);
    // The caption comes back through MakeField's out parameter, not in the PlacedField it returns,
    // so it is filled in here.
    placed.back().caption = caption;
  }
  return placed;
}

QWidget* BuildForm(const FormSpec& declared, EditModel& model, QWidget* parent, const FormParts& parts) {
  auto* form = new QWidget(parent);
  form->setObjectName(declared.id);
  // The layout is owned by the form; the returned list is dropped because fields are found again
  // by their marks.
  PlaceForm(declared, model, new QGridLayout(form), form, parts);
  return form;
}

BoundField* FieldOf(QWidget* form, std::size_t offset) {
  // findChildren searches recursively, so fields nested in child widgets are found; the first
  // match in child order wins.
  for (BoundField* field : form->findChildren<BoundField*>())
    if (Marked(field, offset)) return field;
  return nullptr;
}

QWidget* PlacedWidgetOf(QWidget* form, std::size_t offset) {
  for (QWidget* widget : form->findChildren<QWidget*>())
    if (Marked(widget, offset)) return widget;
  return nullptr;
}

const PlacedField* Find(const std::vector<PlacedField>& fields, std::size_t offset) {
  for (const PlacedField& field : fields)
    if (field.declared->offset == offset) return &field;
  return nullptr;
}

const PlacedField* Find(const std::vector<PlacedField>& fields, BlockKind kind, std::size_t offset) {
  for (const PlacedField& field : fields)
    if (field.declared->offset == offset && field.binding->block().kind == kind) return &field;
  return nullptr;
}

QString CaptionOf(const ParameterBinding& binding, CaptionSource source) {
  // The map kind comes from the block the binding currently resolves to, not the one it had when
  // it was built.
  return CaptionText(MapKindOf(binding.block()), binding.offset(), source);
}

}  // namespace patchora
