#pragma once
// A window's form: which parameter sits where. An editor declares its fields as data and
// BuildForm lays them out as bound fields in a grid; custom widgets go beside the form.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <vector>

#include "kit/BoundControls.h"

class QGridLayout;
class QWidget;

namespace patchora {

struct FieldSpec {
  std::size_t offset = 0;
  int row = 0;
  int column = 0;
  QString caption;      // empty: the parameter's label
  QStringList entries;  // a choice menu's own entry texts, where the window has them
};

struct FormSpec {
  QString id;
  BlockResolver block;
  std::vector<FieldSpec> fields;
};

// The form's fields in a grid on a new widget named `declared.id`; the fields are its children,
// found by their parameter offset with FieldOf.
QWidget* BuildForm(const FormSpec& declared, EditModel& model, QWidget* parent = nullptr);
BoundField* FieldOf(QWidget* form, std::size_t offset);

}  // namespace patchora
