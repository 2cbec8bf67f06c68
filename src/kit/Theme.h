#pragma once
// The program's one look, defined here and nowhere else: the hardware look of the editors (dark
// panels, amber captions and bars, cyan values, the instrument's colours for parts, labels and
// highlights) in a dark and a light variant. It is applied as the application's palette plus one
// application style sheet; a widget picks a role by its "look" property (SetLook) and a state by
// a boolean property (SetLookState). Custom-painted controls ask ThemeColourOf at paint time, so
// switching the variant redraws every window in the new colours.
#include <QColor>
#include <QString>
#include <vector>

class QWidget;

namespace patchora {

// What the user chose: the desktop's own colours, the hardware look following the desktop's
// light or dark setting, or one variant of it always.
enum class ThemeChoice { System, Auto, Dark, Light };
enum class ThemeVariant { Dark, Light };

// The colours of the look by role. The instrument's own colours (part tabs, the current cell's
// highlight, the selected parameter's highlight) are the same in both variants.
enum class ThemeColour {
  Window,            // window and panel background
  WindowText,        // captions and plain labels
  Base,              // lists, tables and edit fields
  Text,              // their text
  Button,
  ButtonText,
  Border,            // frames of panels, buttons and grids
  GridLine,
  Caption,           // group titles and headings
  Highlight,         // the current cell, the selected parameter: background
  HighlightText,     // and text
  Display,           // the display panels of the tone editor: background
  DisplayText,       // and text
  Opener,            // labels that open a menu or a window, while closed
  OpenerOpen,        // the same while their menu or window is open
  PartLine,          // the performance editor's part lines
  PartLineSelected,  // the line of the part the keyboard plays
  Value,             // value labels the pop-up slider edits
  Name,              // the performance name
  Note,              // secondary information lines
  Command,           // hardware-style command buttons (WRITE)
  DrumKitCaption,    // "D R U M   K I T"
  Track,             // value bars and faders: the track
  Thumb,             // the thumb
  ThumbHighlighted,  // the thumb of the control last pressed
  SwitchFrame,       // on/off switches: frame
  SwitchFrameDown,   // frame while pressed
  LampOn,            // a lit switch lamp or grid lamp
  LampOff,
  LampOnText,
  LampOffText,
  CellBackground,    // bank and tone grids: a cell
  CellText,
  ChosenButtonText,  // the chosen bank button
  OtherButtonText,   // the other bank buttons
  ButtonFace,        // their face
  RowHeader,         // the part number column of the part grid
  Pad,               // drum pads
  PadPressed,
  NameField,         // the drum kit's name field
  FavouritePlain,    // the system window's favourite panels
  FavouritePressed,
  BankShown,         // the favourite dialog's bank buttons: the shown bank
  BankOther,         //   and the other one
  LineChosen,        // the write-buffers list: the chosen line
  LineChosenText,
  LineOther,
  LineOtherText,
  TonePartTab,       // part tab backgrounds by part type
  DrumPartTab,
  SelectedTabText,   // the selected part tab's text
  OtherTabText,
  TabBorder,
  Hint,              // the hint in the empty main area
  Workspace,         // the main window's area behind the editors
  Curve,             // envelope diagram: the curve
  CurveBackground,   //   and its background
  Focus,             // the frame around the control that has the keyboard focus
};

// The colour of a role in the variant now applied.
QColor ThemeColourOf(ThemeColour role);
// The colour of a role in a given variant.
QColor ThemeColourOf(ThemeColour role, ThemeVariant variant);

ThemeChoice CurrentThemeChoice();
ThemeVariant CurrentThemeVariant();

// The variant a choice stands for now: Auto and System follow the desktop's light or dark
// setting.
ThemeVariant VariantFor(ThemeChoice choice);

// Applies the choice to the running application: palette, style sheet, and a redraw of every
// window. Safe to call again at any time.
void ApplyTheme(ThemeChoice choice);

// The application style sheet of a variant (exposed for the checks of the look).
QString ThemeStyleSheet(ThemeVariant variant);

// The choices by the names kept in the settings and shown in the settings window.
QString ThemeChoiceKey(ThemeChoice choice);
ThemeChoice ThemeChoiceFromKey(const QString& key);  // unknown keys give Auto
QString ThemeChoiceCaption(ThemeChoice choice);
inline constexpr ThemeChoice kThemeChoices[] = {ThemeChoice::System, ThemeChoice::Auto, ThemeChoice::Dark,
                                               ThemeChoice::Light};

// Gives a widget a role of the style sheet ("panel", "opener", "grid", ...) and a state of it
// ("open", "chosen", "pressed"); either redraws the widget in its new colours at once.
void SetLook(QWidget* widget, const QString& look);
void SetLookState(QWidget* widget, const char* state, bool on);
inline constexpr const char* kLookProperty = "look";

// The text colours a listing may be printed in, by name (the patch viewer's font dialog).
struct NamedTextColour {
  const char* name;
  QColor colour;
};
const std::vector<NamedTextColour>& ListingTextColours();

}  // namespace patchora
