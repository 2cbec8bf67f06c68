#pragma once
// A window's form: which parameter sits where. An editor declares its fields as data and
// BuildForm lays them out as bound fields in a grid, or PlaceForm puts them into a layout of
// the window's own; custom widgets go beside the form. Captions, accessible names, tooltips and
// control kinds come from the parameter map; a field names only what the map cannot know (its
// place, a kind other than the map's, the block where it is not the form's).
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/BoundControls.h"

class QBoxLayout;
class QGridLayout;
class QLabel;
class QLayout;
class QWidget;

namespace patchora {

class StepRepeat;
class ThumbHighlight;

// The widget a field becomes.
enum class FieldKind : std::uint8_t {
  Field,     // BoundField: caption, the control of the map's edit kind, value text
  Control,   // the caption and the control of the map's edit kind side by side, no value text
  StepBar,   // StepBarField: a bar with a step button on each side
  ArrowBar,  // ArrowBarField: step arrows that repeat on the form's StepRepeat
  Text,      // the value text alone, in a label
  Choice,    // the caption apart and a ChoiceLabel offering the map's pop-up menu (ParameterSpec::menu)
  ValueLabel,  // the caption and the value text apart, both clickable labels; the window says what a
               // press on either does (the pop-up slider, another window)
};

// The text beside a field's control.
enum class CaptionSource : std::uint8_t {
  Label,    // the map's label ("MFX Master Sw.")
  Caption,  // the map's caption where it has one ("MFX Master Switch"), else the label
  None,     // no caption
  Bare,     // the map's label without its group ("Level" in the chorus's area)
};

struct FieldSpec {
  std::size_t offset = 0;
  int row = 0;
  int column = 0;
  int rowSpan = 1;
  int columnSpan = 1;
  FieldKind kind = FieldKind::Field;
  CaptionSource caption = CaptionSource::Label;
  BlockResolver block{};    // empty: the form's block
  bool menuEntries = false;  // a choice menu offers the texts of the map's pop-up menu (ParameterSpec::menu)
  QString objectName{};     // the field's object name, where tests or the window find it by name
  QString look{};           // the control's role in the theme (SetLook), declared with the form
  Qt::Alignment alignment{};  // the control's alignment in its grid cell
};

struct FormSpec {
  QString id;
  BlockResolver block;
  std::vector<FieldSpec> fields;
};

// What some field kinds need from the window: the arrows' repeat, the bars' shared thumb
// highlight.
struct FormParts {
  StepRepeat* repeat = nullptr;       // required by FieldKind::ArrowBar
  ThumbHighlight* highlight = nullptr;  // given to every bar of the form
};

// One field as built: the widget placed, its binding and its control (the bar of a bar field,
// the label of a text field).
struct PlacedField {
  const FieldSpec* declared = nullptr;
  QWidget* widget = nullptr;
  QWidget* control = nullptr;
  ParameterBinding* binding = nullptr;
  QLabel* caption = nullptr;  // the caption placed apart from the control (Control, Choice, ValueLabel)
};

// The form's fields in a grid on a new widget named `declared.id`; the fields are its children,
// found by their parameter offset with FieldOf / PlacedWidgetOf.
QWidget* BuildForm(const FormSpec& declared, EditModel& model, QWidget* parent = nullptr,
                   const FormParts& parts = {});

// The form's fields into a layout of the window, the widgets parented to `parent`: at their row
// and column in a grid, in declared order in a box layout (row and column unused). A Control,
// Choice or ValueLabel field with a caption takes two cells of a grid (caption, then control)
// or two places of a box. Returns the
// fields in declared order; each keeps a pointer to its FieldSpec, so the form outlives them
// (forms are constants of the window's source).
std::vector<PlacedField> PlaceForm(const FormSpec& declared, EditModel& model, QLayout* layout, QWidget* parent,
                                   const FormParts& parts = {});

// The bound field of `offset` among the fields of a form (the first when several show it).
BoundField* FieldOf(QWidget* form, std::size_t offset);
// The placed widget of any kind for `offset` under `form` (a window or a built form).
QWidget* PlacedWidgetOf(QWidget* form, std::size_t offset);
// The field of `offset` (of a block of `kind`, where fields of several blocks share an offset)
// among placed fields; null when the form has none.
const PlacedField* Find(const std::vector<PlacedField>& fields, std::size_t offset);
const PlacedField* Find(const std::vector<PlacedField>& fields, BlockKind kind, std::size_t offset);

// The caption a field shows, from the map through its binding.
QString CaptionOf(const ParameterBinding& binding, CaptionSource source);

}  // namespace patchora
