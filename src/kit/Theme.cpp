/*
 * Keeps the program's colours in one table of roles, each with a dark and a light value. The
 * chosen theme becomes an application palette plus one application style sheet whose %name% place
 * holders are filled from that table. ApplyTheme records the choice, works out the variant (from
 * the desktop for System and Auto), sets the palette and sheet, and repaints every widget;
 * ThemeColourOf then answers from the stored variant. The desktop palette is saved once, before
 * the first theme replaces it. SetLook and SetLookState set the properties the sheet selects on
 * and polish the widget again.
 */
#include "kit/Theme.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleHints>
#include <QWidget>
#include <array>

namespace patchora {

namespace {

// One row of the colour table: the role, the name its place holder uses in kStyleSheet, and the
// RGB value for each variant.
struct RoleColours {
  ThemeColour role;
  const char* name;  // the role's place holder in the style sheet: %name%
  QRgb dark;
  QRgb light;
};

// Both variants side by side. Where the instrument gives a colour a meaning (the part tabs, the
// current cell, the selected parameter), both variants hold the same value.
constexpr RoleColours kRoles[] = {
    {ThemeColour::Window, "window", 0x282828, 0xe8e6e0},
    {ThemeColour::WindowText, "windowText", 0xe0e0e0, 0x1c1c1c},
    {ThemeColour::Base, "base", 0x141414, 0xffffff},
    {ThemeColour::Text, "text", 0xffe0c0, 0x1c1c1c},
    {ThemeColour::Button, "button", 0x383838, 0xdcdad4},
    {ThemeColour::ButtonText, "buttonText", 0xe0e0e0, 0x1c1c1c},
    {ThemeColour::Border, "border", 0x604820, 0xa08050},
    {ThemeColour::GridLine, "gridLine", 0x403020, 0xc8c0b0},
    {ThemeColour::Caption, "caption", 0xd39327, 0x7a4a00},
    {ThemeColour::Highlight, "highlight", 0x804000, 0x804000},
    {ThemeColour::HighlightText, "highlightText", 0x00ffff, 0x00ffff},
    {ThemeColour::Display, "display", 0x141414, 0xe4ece4},
    {ThemeColour::DisplayText, "displayText", 0x00ffff, 0x005a66},
    {ThemeColour::Opener, "opener", 0xff8c00, 0x9a4800},
    // Yellow while the menu is open: bright on the dark panels, a deep gold the light ones can carry.
    {ThemeColour::OpenerOpen, "openerOpen", 0xffff00, 0x746200},
    {ThemeColour::PartLine, "partLine", 0x00e5ff, 0x006e82},
    {ThemeColour::PartLineSelected, "partLineSelected", 0x33ff33, 0x006400},
    {ThemeColour::Value, "value", 0xffffff, 0x000000},
    {ThemeColour::Name, "name", 0xffd27f, 0x7a4a00},
    {ThemeColour::Note, "note", 0xa0c8ff, 0x204880},
    {ThemeColour::Command, "command", 0xc0c000, 0x806000},
    {ThemeColour::DrumKitCaption, "drumKitCaption", 0xff8000, 0x9a4800},
    {ThemeColour::Track, "track", 0x141414, 0xc8c6c0},
    {ThemeColour::Thumb, "thumb", 0xd39327, 0xb06e14},
    {ThemeColour::ThumbHighlighted, "thumbHighlighted", 0xffff80, 0xffd200},
    {ThemeColour::SwitchFrame, "switchFrame", 0xd39327, 0xa08050},
    {ThemeColour::SwitchFrameDown, "switchFrameDown", 0x787878, 0x787878},
    {ThemeColour::LampOn, "lampOn", 0xffff00, 0xffd700},
    {ThemeColour::LampOff, "lampOff", 0x3c3c3c, 0x969696},
    {ThemeColour::LampOnText, "lampOnText", 0x000000, 0x000000},
    {ThemeColour::LampOffText, "lampOffText", 0xa0a0a0, 0x505050},
    {ThemeColour::CellBackground, "cell", 0x000000, 0xffffff},
    {ThemeColour::CellText, "cellText", 0xffe0c0, 0x282018},
    {ThemeColour::ChosenButtonText, "chosenButtonText", 0xffff80, 0xc04000},
    {ThemeColour::OtherButtonText, "otherButtonText", 0xd39327, 0x604820},
    {ThemeColour::ButtonFace, "buttonFace", 0x303030, 0xdcdad4},
    {ThemeColour::RowHeader, "rowHeader", 0x3c465a, 0xd0d8e4},
    {ThemeColour::Pad, "pad", 0xe0e0e0, 0xe0e0e0},
    {ThemeColour::PadPressed, "padPressed", 0xffff80, 0xffff80},
    {ThemeColour::NameField, "nameField", 0xffffa0, 0xffffa0},
    {ThemeColour::FavouritePlain, "favouritePlain", 0x80e080, 0x80e080},
    {ThemeColour::FavouritePressed, "favouritePressed", 0x00ffff, 0x00ffff},
    {ThemeColour::BankShown, "bankShown", 0xffffc0, 0xffffc0},
    {ThemeColour::BankOther, "bankOther", 0xffa040, 0xffa040},
    {ThemeColour::LineChosen, "lineChosen", 0x8ce68c, 0x8ce68c},
    {ThemeColour::LineChosenText, "lineChosenText", 0x000000, 0x000000},
    {ThemeColour::LineOther, "lineOther", 0x287828, 0x287828},
    {ThemeColour::LineOtherText, "lineOtherText", 0xffffff, 0xffffff},
    {ThemeColour::TonePartTab, "tonePartTab", 0x265531, 0x265531},
    {ThemeColour::DrumPartTab, "drumPartTab", 0x554524, 0x554524},
    {ThemeColour::SelectedTabText, "selectedTabText", 0xffff00, 0xffff00},
    {ThemeColour::OtherTabText, "otherTabText", 0xd39327, 0xd39327},
    {ThemeColour::TabBorder, "tabBorder", 0x141414, 0x141414},
    {ThemeColour::Hint, "hint", 0xc8c8c8, 0x404040},
    {ThemeColour::Workspace, "workspace", 0x202020, 0xb8b6b0},
    {ThemeColour::Curve, "curve", 0x00ffff, 0x007a8c},
    {ThemeColour::CurveBackground, "curveBackground", 0x141414, 0xfafaf6},
    // Bright on the dark panels, deep on the light ones: the focus shows from across the room.
    {ThemeColour::Focus, "focus", 0x40c8ff, 0x0040d0},
};

// A linear search over kRoles. A role without a row gets the first row's colours instead of
// failing.
const RoleColours& Entry(ThemeColour role) {
  for (const RoleColours& r : kRoles)
    if (r.role == role) return r;
  return kRoles[0];
}

// The application style sheet: every rule selects a role by the "look" property (and a state by
// another property), so no window carries a style sheet of its own. Box properties (borders,
// paddings) are those the windows had, so no control changes its size with the theme.
constexpr const char* kStyleSheet = R"(
QWidget[look="areas"] QGroupBox { font-weight: bold; border: 1px solid %border%; margin-top: 16px; padding-top: 6px; }
QWidget[look="areas"] QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 8px; padding: 0 3px; color: %caption%; }
QLabel[look="display"] { background: %display%; color: %displayText%; border: 1px solid %border%; padding: 2px 4px; }
QLabel[look="display"]:focus { border: 2px solid %focus%; padding: 1px 3px; }
QLabel[look="opener"] { color: %opener%; font-weight: bold; }
QLabel[look="opener"][open="true"] { color: %openerOpen%; }
QLabel[look="value"] { color: %value%; }
QLabel[look="value"][chosen="true"] { font-weight: bold; }
QLabel[look="partLine"] { color: %partLine%; font-family: monospace; }
QLabel[look="partLine"][chosen="true"] { color: %partLineSelected%; }
QLabel[look="name"] { font: bold 16pt monospace; color: %name%; padding: 2px; }
QLabel[look="note"] { color: %note%; }
QLabel[look="drumKitCaption"] { color: %drumKitCaption%; font-weight: bold; }
QLabel[look="hint"] { color: %hint%; }
QLabel[look="heading"] { color: %caption%; font-weight: bold; }
QLabel[look="pad"] { background: %pad%; color: #000000; }
QLabel[look="pad"][pressed="true"] { background: %padPressed%; }
QLabel[look="nameField"] { background: %nameField%; color: #000000; }
QPushButton[look="command"] { color: %command%; }
QPushButton[look="bank"] { color: %otherButtonText%; background: %buttonFace%; font-weight: bold; border: 1px solid %border%; padding: 3px 6px; }
QPushButton[look="bank"][chosen="true"] { color: %chosenButtonText%; }
QPushButton[look="selectorBank"] { color: %otherButtonText%; background: %buttonFace%; font-weight: bold; border: 1px solid %border%; padding: 3px 4px; }
QPushButton[look="selectorBank"][chosen="true"] { color: %chosenButtonText%; }
QPushButton[look="favouriteBank"] { background-color: %bankOther%; }
QPushButton[look="favouriteBank"][chosen="true"] { background-color: %bankShown%; }
QPushButton[look="favourite"] { background-color: %favouritePlain%; color: #000000; border: 1px solid gray; padding: 2px; text-align: left; }
QPushButton[look="favourite"][pressed="true"] { background-color: %favouritePressed%; }
QToolButton[look="partTab"] { background: %tonePartTab%; color: %otherTabText%; border: 1px solid %tabBorder%; font-weight: bold; padding: 2px 4px; }
QToolButton[look="partTab"][drum="true"] { background: %drumPartTab%; }
QToolButton[look="partTab"][chosen="true"] { color: %selectedTabText%; }
QHeaderView[look="gridHeader"]::section { background: %button%; }
QAbstractItemView[look="grid"] { background: %cell%; color: %cellText%; gridline-color: %gridLine%; }
QAbstractItemView[look="grid"]::item:selected { background: %highlight%; color: %highlightText%; }
QAbstractItemView[look="list"]::item:selected { background: %highlight%; color: %highlightText%; }
QScrollBar[look="bar"]:horizontal { background: %track%; border: 1px solid %border%; }
QScrollBar[look="bar"]::handle:horizontal { background: %thumb%; min-width: 10px; }
QScrollBar[look="bar"]::handle:horizontal:disabled { background: %thumb%; }
QScrollBar[look="bar"]::add-line:horizontal, QScrollBar[look="bar"]::sub-line:horizontal { width: 0px; }
QScrollBar[look="bar"]::add-page:horizontal, QScrollBar[look="bar"]::sub-page:horizontal { background: none; }
)";

// Globals shared by ApplyTheme, ThemeColourOf and the Current getters; before the first ApplyTheme
// they read Auto and Dark.
ThemeChoice g_choice = ThemeChoice::Auto;
ThemeVariant g_variant = ThemeVariant::Dark;
// Set once SaveDesktopPalette has run while an application exists; until then g_desktopPalette is
// a default-constructed palette.
bool g_desktopSaved = false;
QPalette g_desktopPalette;  // the palette the desktop gave before any theme was applied

// Copies the application's palette only on the first call made with an application present. Later
// calls keep that copy, so it stays the desktop's even after a theme palette has been installed.
void SaveDesktopPalette() {
  if (g_desktopSaved || qApp == nullptr) return;
  g_desktopPalette = QApplication::palette();
  g_desktopSaved = true;
}

// On Qt 6.5 and later, the desktop's explicit colour scheme decides; Unknown falls through to
// comparing the saved palette.
bool DesktopIsDark() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  if (qApp != nullptr) {
    const Qt::ColorScheme scheme = QGuiApplication::styleHints()->colorScheme();
    if (scheme != Qt::ColorScheme::Unknown) return scheme == Qt::ColorScheme::Dark;
  }
#endif
  SaveDesktopPalette();
  // Without a light or dark setting of its own, the desktop's window colour tells.
  const QPalette& desktop = g_desktopSaved ? g_desktopPalette : QPalette();
  // Dark when the window background is less light than its text: a background of lightness 40
  // under text of lightness 224 counts as dark.
  return desktop.color(QPalette::Window).lightness() < desktop.color(QPalette::WindowText).lightness();
}

// Builds a full palette from the table so standard Qt controls match the custom ones. Roles
// without an entry of their own borrow a related one: alternate base from Window, tool tips from
// Base and Text, and links from Note.
QPalette HardwarePalette(ThemeVariant variant) {
  const auto c = [variant](ThemeColour role) { return ThemeColourOf(role, variant); };
  QPalette p;
  p.setColor(QPalette::Window, c(ThemeColour::Window));
  p.setColor(QPalette::WindowText, c(ThemeColour::WindowText));
  p.setColor(QPalette::Base, c(ThemeColour::Base));
  p.setColor(QPalette::AlternateBase, c(ThemeColour::Window));
  p.setColor(QPalette::Text, c(ThemeColour::Text));
  p.setColor(QPalette::Button, c(ThemeColour::Button));
  p.setColor(QPalette::ButtonText, c(ThemeColour::ButtonText));
  p.setColor(QPalette::BrightText, c(ThemeColour::OpenerOpen));
  p.setColor(QPalette::Highlight, c(ThemeColour::Highlight));
  p.setColor(QPalette::HighlightedText, c(ThemeColour::HighlightText));
  p.setColor(QPalette::ToolTipBase, c(ThemeColour::Base));
  p.setColor(QPalette::ToolTipText, c(ThemeColour::Text));
  p.setColor(QPalette::PlaceholderText, c(ThemeColour::Hint));
  p.setColor(QPalette::Link, c(ThemeColour::Note));
  p.setColor(QPalette::LinkVisited, c(ThemeColour::Note));
  // Frames and bevels from the window colour, so borders stay visible in both variants.
  const QColor window = c(ThemeColour::Window);
  const bool dark = variant == ThemeVariant::Dark;
  // lighter(170) multiplies brightness by 1.7 and darker(150) divides it by 1.5. On the dark
  // variant Light, Midlight and Mid are all lighter than the window; on the light variant Mid,
  // Dark and Shadow are darker.
  p.setColor(QPalette::Light, dark ? window.lighter(170) : window.lighter(115));
  p.setColor(QPalette::Midlight, dark ? window.lighter(135) : window.lighter(105));
  p.setColor(QPalette::Mid, dark ? window.lighter(120) : window.darker(130));
  p.setColor(QPalette::Dark, dark ? window.darker(150) : window.darker(160));
  p.setColor(QPalette::Shadow, dark ? window.darker(250) : window.darker(250));
  // Disabled texts dimmed but readable.
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    // Reads the Active colour just set and derives the Disabled one from it. The dark variant
    // divides the text's brightness by 1.7, and the light one multiplies it by three.
    const QColor normal = p.color(QPalette::Active, role);
    p.setColor(QPalette::Disabled, role, dark ? normal.darker(170) : normal.lighter(300));
  }
  return p;
}

}  // namespace

// The variant is a parameter here, so ThemeStyleSheet and HardwarePalette can build either variant
// whatever is currently applied.
QColor ThemeColourOf(ThemeColour role, ThemeVariant variant) {
  const RoleColours& entry = Entry(role);
  return QColor::fromRgb(variant == ThemeVariant::Dark ? entry.dark : entry.light);
}

// Uses the variant of the last ApplyTheme, so custom painting follows a theme change once the
// widgets repaint.
QColor ThemeColourOf(ThemeColour role) { return ThemeColourOf(role, g_variant); }

ThemeChoice CurrentThemeChoice() { return g_choice; }
ThemeVariant CurrentThemeVariant() { return g_variant; }

// System and Auto share the desktop test; they differ only in ApplyTheme, where System keeps the
// desktop's own palette.
ThemeVariant VariantFor(ThemeChoice choice) {
  switch (choice) {
    case ThemeChoice::Dark: return ThemeVariant::Dark;
    case ThemeChoice::Light: return ThemeVariant::Light;
    case ThemeChoice::System:
    case ThemeChoice::Auto: break;
  }
  // Reached for System, Auto and any value outside the enum.
  return DesktopIsDark() ? ThemeVariant::Dark : ThemeVariant::Light;
}

// Each %name% is replaced by the role's colour as #rrggbb. The closing % keeps %cell% from
// matching inside %cellText%, and place holders with no row in the table stay as written.
QString ThemeStyleSheet(ThemeVariant variant) {
  QString sheet = QString::fromLatin1(kStyleSheet);
  for (const RoleColours& r : kRoles)
    sheet.replace(QLatin1Char('%') + QLatin1String(r.name) + QLatin1Char('%'), ThemeColourOf(r.role, variant).name());
  return sheet;
}

// The desktop's palette must be copied before this call can replace it.
void ApplyTheme(ThemeChoice choice) {
  SaveDesktopPalette();
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  // The desktop switching between light and dark takes the choices that follow it along.
  static const bool following = qApp != nullptr && QObject::connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, qApp, [] {
    if (g_choice == ThemeChoice::Auto || g_choice == ThemeChoice::System) ApplyTheme(g_choice);
  });
  (void)following;
#endif
  // The choice and variant are stored even without an application, so the getters and
  // ThemeColourOf already answer before one exists.
  g_choice = choice;
  g_variant = VariantFor(choice);
  if (qApp == nullptr) return;
  // System installs the palette saved before any theme, but still gets the style sheet of the
  // variant the desktop suggests.
  QApplication::setPalette(choice == ThemeChoice::System ? g_desktopPalette : HardwarePalette(g_variant));
  qApp->setStyleSheet(ThemeStyleSheet(g_variant));
  // Custom-painted controls read their colours while painting.
  for (QWidget* widget : QApplication::allWidgets()) widget->update();
}

// Lower-case keys for stored settings; a value outside the enum is written as auto.
QString ThemeChoiceKey(ThemeChoice choice) {
  switch (choice) {
    case ThemeChoice::System: return QStringLiteral("system");
    case ThemeChoice::Auto: return QStringLiteral("auto");
    case ThemeChoice::Dark: return QStringLiteral("dark");
    case ThemeChoice::Light: return QStringLiteral("light");
  }
  return QStringLiteral("auto");
}

// Compares against the key of each choice in kThemeChoices, ignoring case, so "Dark" reads as
// Dark; an unknown key gives Auto.
ThemeChoice ThemeChoiceFromKey(const QString& key) {
  for (const ThemeChoice choice : kThemeChoices)
    if (key.compare(ThemeChoiceKey(choice), Qt::CaseInsensitive) == 0) return choice;
  return ThemeChoice::Auto;
}

// Captions shown to the user; a value outside the enum gets an empty caption.
QString ThemeChoiceCaption(ThemeChoice choice) {
  switch (choice) {
    case ThemeChoice::System: return QStringLiteral("System colours");
    case ThemeChoice::Auto: return QStringLiteral("Auto (follows the desktop)");
    case ThemeChoice::Dark: return QStringLiteral("Dark");
    case ThemeChoice::Light: return QStringLiteral("Light");
  }
  return {};
}

// Does nothing for a null widget or an unchanged look, sparing a re-polish. Otherwise it sets the
// property, then unpolishes and polishes so the sheet's look rules are matched again.
void SetLook(QWidget* widget, const QString& look) {
  if (widget == nullptr || widget->property(kLookProperty).toString() == look) return;
  widget->setProperty(kLookProperty, look);
  widget->style()->unpolish(widget);
  widget->style()->polish(widget);
  widget->update();
}

void SetLookState(QWidget* widget, const char* state, bool on) {
  if (widget == nullptr) return;
  const QVariant old = widget->property(state);
  // A property that was never set is invalid, so the first call always sets it, even to false;
  // after that only a change polishes again.
  if (old.isValid() && old.toBool() == on) return;
  // Stored as a bool, which the sheet's selectors such as [chosen="true"] match.
  widget->setProperty(state, on);
  // A property selector is matched when the widget is polished: polish it again.
  widget->style()->unpolish(widget);
  widget->style()->polish(widget);
  widget->update();
}

const std::vector<NamedTextColour>& ListingTextColours() {
  // The sixteen colours of a font dialog's colour list.
  static const std::vector<NamedTextColour> colours = [] {
    constexpr std::array<std::pair<const char*, QRgb>, 16> table{{
        {"Black", 0x000000},  {"Maroon", 0x800000},  {"Green", 0x008000}, {"Olive", 0x808000},
        {"Navy", 0x000080},   {"Purple", 0x800080},  {"Teal", 0x008080},  {"Gray", 0x808080},
        {"Silver", 0xc0c0c0}, {"Red", 0xff0000},     {"Lime", 0x00ff00},  {"Yellow", 0xffff00},
        {"Blue", 0x0000ff},   {"Fuchsia", 0xff00ff}, {"Aqua", 0x00ffff},  {"White", 0xffffff},
    }};
    std::vector<NamedTextColour> list;
    // Keeps the table's order, so entry i of the list is row i of the table.
    for (const auto& [name, rgb] : table) list.push_back({name, QColor::fromRgb(rgb)});
    return list;
  }();
  return colours;
}

}  // namespace patchora
