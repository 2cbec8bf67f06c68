#include "kit/EditorForm.h"

#include <QGridLayout>

namespace patchora {

namespace {
const char* const kOffsetProperty = "parameterOffset";
}

QWidget* BuildForm(const FormSpec& declared, EditModel& model, QWidget* parent) {
  auto* form = new QWidget(parent);
  form->setObjectName(declared.id);
  auto* grid = new QGridLayout(form);
  for (const FieldSpec& f : declared.fields) {
    auto* field = new BoundField(model, declared.block, f.offset, f.caption, form, f.entries);
    field->setProperty(kOffsetProperty, static_cast<qulonglong>(f.offset));
    grid->addWidget(field, f.row, f.column);
  }
  return form;
}

BoundField* FieldOf(QWidget* form, std::size_t offset) {
  for (BoundField* field : form->findChildren<BoundField*>())
    if (field->property(kOffsetProperty).toULongLong() == offset) return field;
  return nullptr;
}

}  // namespace patchora
