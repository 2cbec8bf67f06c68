// The theme: the instrument's colours in both variants, readable texts, and a variant chosen in
// the settings window redrawing the open editors (their palette and the custom-painted controls)
// at once and kept for the next start.
#include <QComboBox>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "EditorRigs.h"
#include "ValueInput.h"
#include "app/EditorTable.h"
#include "app/WindowPlacement.h"
#include "dialogs/SettingsWindow.h"
#include "kit/OnOffSwitch.h"
#include "kit/Theme.h"
#include "kit/ValueControl.h"

namespace patchora {

namespace {

namespace input = test::input;

// The contrast of two colours as sighted readers need it (1: none, 21: black on white).
double Contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Chooses `text` in the combo box: a click opens its list, Escape closes it with the box in
// focus, and the arrow keys step to the entry.
bool ChooseItem(QComboBox* box, const QString& text) {
  const int target = box->findText(text);
  if (target < 0) return false;
  input::Click(box);
  if (QWidget* list = QApplication::activePopupWidget()) input::Key(list, Qt::Key_Escape);
  if (!test::Pump([] { return QApplication::activePopupWidget() == nullptr; })) return false;
  for (int step = 0; step < box->count() && box->currentIndex() != target; ++step)
    input::Key(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
  return box->currentIndex() == target;
}

// The colour the control shows at a point, as it paints itself.
QColor PaintedAt(QWidget* control, QPointF at) {
  const QImage picture = control->grab().toImage();
  const qreal ratio = picture.devicePixelRatio();
  return picture.pixelColor((at * ratio).toPoint());
}

SettingsWindow* OpenSettings(test::ProgramRig& rig) {
  if (!rig.Menu({QStringLiteral("&File"), QStringLiteral("Settings...")})) return nullptr;
  SettingsWindow* settings = rig.app->settingsWindow();
  return settings != nullptr && test::Pump([settings] { return settings->isVisible(); }) ? settings : nullptr;
}

}  // namespace

class ThemeTest : public QObject {
  Q_OBJECT

 private slots:
  void theInstrumentsColoursHoldInBothVariants() {
    const struct {
      ThemeColour role;
      QColor colour;
    } kept[] = {
        {ThemeColour::TonePartTab, QColor(38, 85, 49)},     {ThemeColour::DrumPartTab, QColor(85, 69, 36)},
        {ThemeColour::SelectedTabText, QColor(255, 255, 0)}, {ThemeColour::OtherTabText, QColor(211, 147, 39)},
        {ThemeColour::Highlight, QColor(128, 64, 0)},        {ThemeColour::HighlightText, QColor(0, 255, 255)},
    };
    for (const ThemeVariant variant : {ThemeVariant::Dark, ThemeVariant::Light})
      for (const auto& k : kept) QCOMPARE(ThemeColourOf(k.role, variant), k.colour);
    // The dark variant is the hardware look: the grids' cells and bank buttons as on the instrument.
    const struct {
      ThemeColour role;
      QColor colour;
    } dark[] = {
        {ThemeColour::CellBackground, QColor(0, 0, 0)},         {ThemeColour::CellText, QColor(255, 224, 192)},
        {ThemeColour::ChosenButtonText, QColor(255, 255, 128)}, {ThemeColour::OtherButtonText, QColor(211, 147, 39)},
        {ThemeColour::Opener, QColor(255, 140, 0)},             {ThemeColour::OpenerOpen, QColor(255, 255, 0)},
    };
    for (const auto& d : dark) QCOMPARE(ThemeColourOf(d.role, ThemeVariant::Dark), d.colour);
    // The style sheet names every role it uses by its colour: no place holder is left.
    for (const ThemeVariant variant : {ThemeVariant::Dark, ThemeVariant::Light}) {
      const QString sheet = ThemeStyleSheet(variant);
      QVERIFY2(!sheet.contains(QRegularExpression(QStringLiteral("%\\w+%"))), qPrintable(sheet));
      QVERIFY(sheet.contains(ThemeColourOf(ThemeColour::Opener, variant).name()));
    }
  }

  // Captions, values and lamps stand out from what they are drawn on, in both variants: no
  // faint caption, no yellow on white.
  void textsStandOutFromTheirBackgrounds() {
    const struct {
      ThemeColour text, background;
      double least;
    } pairs[] = {
        {ThemeColour::WindowText, ThemeColour::Window, 7.0},
        {ThemeColour::Text, ThemeColour::Base, 7.0},
        {ThemeColour::ButtonText, ThemeColour::Button, 7.0},
        {ThemeColour::Caption, ThemeColour::Window, 4.5},
        {ThemeColour::Opener, ThemeColour::Window, 4.5},
        {ThemeColour::OpenerOpen, ThemeColour::Window, 4.5},
        {ThemeColour::PartLine, ThemeColour::Window, 4.5},
        {ThemeColour::PartLineSelected, ThemeColour::Window, 4.5},
        {ThemeColour::Value, ThemeColour::Window, 4.5},
        {ThemeColour::Name, ThemeColour::Window, 4.5},
        {ThemeColour::Note, ThemeColour::Window, 4.5},
        {ThemeColour::Command, ThemeColour::Window, 3.0},
        {ThemeColour::DrumKitCaption, ThemeColour::Window, 3.0},
        {ThemeColour::DisplayText, ThemeColour::Display, 4.5},
        {ThemeColour::CellText, ThemeColour::CellBackground, 7.0},
        {ThemeColour::HighlightText, ThemeColour::Highlight, 3.0},
        {ThemeColour::ChosenButtonText, ThemeColour::ButtonFace, 3.0},
        {ThemeColour::OtherButtonText, ThemeColour::ButtonFace, 3.0},
        {ThemeColour::Hint, ThemeColour::Workspace, 4.5},
        {ThemeColour::Thumb, ThemeColour::Track, 2.0},
        {ThemeColour::ThumbHighlighted, ThemeColour::Thumb, 1.3},
        {ThemeColour::LampOn, ThemeColour::LampOff, 1.5},
        {ThemeColour::Curve, ThemeColour::CurveBackground, 3.0},
    };
    for (const ThemeVariant variant : {ThemeVariant::Dark, ThemeVariant::Light})
      for (const auto& p : pairs) {
        const double contrast = Contrast(ThemeColourOf(p.text, variant), ThemeColourOf(p.background, variant));
        QVERIFY2(contrast >= p.least, qPrintable(QStringLiteral("variant %1, roles %2 on %3: contrast %4")
                                                     .arg(static_cast<int>(variant))
                                                     .arg(static_cast<int>(p.text))
                                                     .arg(static_cast<int>(p.background))
                                                     .arg(contrast)));
      }
  }

  void choicesAreKeptByName() {
    for (const ThemeChoice choice : kThemeChoices) QCOMPARE(ThemeChoiceFromKey(ThemeChoiceKey(choice)), choice);
    QCOMPARE(ThemeChoiceFromKey(QStringLiteral("LIGHT")), ThemeChoice::Light);
    // A settings file without a choice, or with one of another version, follows the desktop.
    QCOMPARE(ThemeChoiceFromKey(QString()), ThemeChoice::Auto);
    QCOMPARE(ThemeChoiceFromKey(QStringLiteral("sepia")), ThemeChoice::Auto);
  }

  // The settings window switches an open editor to the other variant at once, and the choice
  // is there again at the next start.
  void theSettingsSwitchAnOpenEditorAndAreKept() {
    test::ProgramRig rig({.fetchBuffer = false, .shown = true});
    QWidget& editor = rig.Editor<QWidget>(kToneEditor);
    SettingsWindow* settings = OpenSettings(rig);
    QVERIFY(settings != nullptr);
    const QColor dark = ThemeColourOf(ThemeColour::Window, ThemeVariant::Dark);
    const QColor light = ThemeColourOf(ThemeColour::Window, ThemeVariant::Light);
    QVERIFY(dark != light);

    QVERIFY(ChooseItem(settings->themeList(), ThemeChoiceCaption(ThemeChoice::Light)));
    QCOMPARE(CurrentThemeVariant(), ThemeVariant::Light);
    QCOMPARE(editor.palette().color(QPalette::Window), light);
    QCOMPARE(editor.palette().color(QPalette::WindowText), ThemeColourOf(ThemeColour::WindowText, ThemeVariant::Light));

    QVERIFY(ChooseItem(settings->themeList(), ThemeChoiceCaption(ThemeChoice::Dark)));
    QCOMPARE(editor.palette().color(QPalette::Window), dark);
    QCOMPARE(WindowPlacement(rig.dir.path()).ThemeKey(), ThemeChoiceKey(ThemeChoice::Dark));

    // Started again, the program applies the kept choice before any window shows.
    ApplyTheme(ThemeChoice::Light);
    rig.Start();
    QCOMPARE(CurrentThemeChoice(), ThemeChoice::Dark);
    QCOMPARE(rig.main().palette().color(QPalette::Window), dark);
    SettingsWindow* again = OpenSettings(rig);
    QVERIFY(again != nullptr);
    QCOMPARE(again->themeList()->currentText(), ThemeChoiceCaption(ThemeChoice::Dark));
  }

  // The value bars and switches paint themselves in the theme's colours of the moment.
  void aRoleReachesTheCustomPaintedControls() {
    test::ProgramRig rig({.fetchBuffer = false, .shown = true});
    QWidget& editor = rig.Editor<QWidget>(kToneEditor);
    // A bar with its thumb away from the track's left end.
    ValueControl* bar = nullptr;
    for (auto* b : editor.findChildren<ValueControl*>())
      if (b->isVisible() && input::ThumbOf(b).x() > 8) bar = b;
    OnOffSwitch* lamp = nullptr;
    for (auto* s : editor.findChildren<OnOffSwitch*>())
      if (s->isChecked() && s->isVisible()) lamp = s;
    QVERIFY(bar != nullptr && bar->isVisible() && !bar->highlighted());
    QVERIFY(lamp != nullptr);
    SettingsWindow* settings = OpenSettings(rig);
    QVERIFY(settings != nullptr);
    for (const ThemeChoice choice : {ThemeChoice::Light, ThemeChoice::Dark, ThemeChoice::Light}) {
      QVERIFY(ChooseItem(settings->themeList(), ThemeChoiceCaption(choice)));
      const ThemeVariant variant = VariantFor(choice);
      QCOMPARE(PaintedAt(bar, input::ThumbOf(bar)), ThemeColourOf(ThemeColour::Thumb, variant));
      QCOMPARE(PaintedAt(bar, QPointF(1.5, bar->height() / 2.0)), ThemeColourOf(ThemeColour::Track, variant));
      QCOMPARE(PaintedAt(lamp, QRectF(lamp->rect()).center()), ThemeColourOf(ThemeColour::LampOn, variant));
    }
    QVERIFY(ThemeColourOf(ThemeColour::Track, ThemeVariant::Dark) != ThemeColourOf(ThemeColour::Track, ThemeVariant::Light));
  }
};

}  // namespace patchora

QTEST_MAIN(patchora::ThemeTest)
#include "ThemeTest.moc"
