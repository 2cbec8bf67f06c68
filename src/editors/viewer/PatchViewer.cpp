/*
 * Shows text listings in a plain text box beside a left column: two buttons list the user tone and
 * performance banks of the image, two create scripts, and two check boxes choose the script layout
 * kept in m_layout. Every listing goes through ShowText, which sets the window title, turns CR LF
 * into line feeds, and brings the viewer up together with its MDI frame, if it has one. Closing
 * only hides the viewer, so the single viewer the main window holds under kPatchViewer keeps its
 * listing, font and layout. The free functions at the end find it through the main window, show
 * it, or fill it.
 */
#include "editors/viewer/PatchViewer.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "kit/MenuTable.h"
#include "kit/Twips.h"
#include "editors/viewer/ListingFontDialog.h"

namespace patchora {

namespace {

constexpr double kInitialFontPoints = 8.25;
// Gaps in twips are turned into pixels for this widget's screen: 120 twips is 1/12 inch, about 8
// pixels at 96 dpi.
constexpr double kRightGapTwips = 120;
constexpr double kBottomGapTwips = 120;
constexpr int kLeftColumnWidth = 210;
// Room for the left column and a listing's lines at the initial font.
constexpr QSize kInitialSize(620, 560);

QFont InitialFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(kInitialFontPoints);
  return font;
}

// The accessible name keeps the caption as given, even if the shown text is changed later;
// ShowToneUserBank and ShowPerformanceUserBank read it back as the listing title.
QPushButton* Button(const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setAccessibleName(caption);
  return button;
}

QCheckBox* Box(const QString& caption, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setAccessibleName(caption);
  return box;
}

}  // namespace

PatchViewer::PatchViewer(AppState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_printer(std::make_unique<QPrinter>()) {
  setObjectName(QStringLiteral("patchViewer"));
  setWindowTitle(kPatchViewCaption);
  BuildControls();
  BuildMenus();
}

PatchViewer::~PatchViewer() = default;

void PatchViewer::BuildControls() {
  auto* outer = new QVBoxLayout(this);
  // Margins only on the right and bottom: the column and listing touch the top and left edges.
  outer->setContentsMargins(0, 0, TwipsToPixels(this, kRightGapTwips), TwipsToPixels(this, kBottomGapTwips));
  auto* row = new QHBoxLayout;
  outer->addLayout(row, 1);

  auto* left = new QWidget(this);
  // The column keeps its width unless a larger font needs more for its captions.
  left->setMinimumWidth(kLeftColumnWidth);
  left->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* column = new QVBoxLayout(left);
  m_toneButton = Button(QString::fromUtf8(kToneUserBankTitle.data(), static_cast<qsizetype>(kToneUserBankTitle.size())), left);
  m_performanceButton =
      Button(QString::fromUtf8(kPerformanceUserBankTitle.data(), static_cast<qsizetype>(kPerformanceUserBankTitle.size())), left);
  column->addWidget(m_toneButton);
  column->addWidget(m_performanceButton);

  auto* options = new QGroupBox(QStringLiteral("Cubase Script Options"), left);
  options->setAccessibleName(options->title());
  auto* optionColumn = new QVBoxLayout(options);
  m_toneBanks = Box(QStringLiteral("Tone Banks"), options);
  m_toneInstruments = Box(QStringLiteral("Tone Instruments"), options);
  // Checked before the toggled connections are made, so LayoutChecked is not run for this starting
  // state.
  m_toneBanks->setChecked(true);
  optionColumn->addWidget(m_toneBanks);
  optionColumn->addWidget(m_toneInstruments);
  column->addWidget(options);

  m_cubaseButton = Button(QStringLiteral("Create Cubase Script"), left);
  // Created with a one-line caption so its accessible name stays on one line; only the shown text
  // is split.
  m_cakewalkButton = Button(QStringLiteral("Create Cakewalk Instrument Definition File"), left);
  // The long caption wraps inside its button rather than widening the column.
  m_cakewalkButton->setText(QStringLiteral("Create Cakewalk Instrument\nDefinition File"));
  column->addWidget(m_cubaseButton);
  column->addWidget(m_cakewalkButton);
  column->addStretch(1);
  row->addWidget(left);

  m_text = new QPlainTextEdit(this);
  m_text->setObjectName(QStringLiteral("viewText"));
  m_text->setAccessibleName(QStringLiteral("Listing"));
  m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_text->setFont(InitialFont());
  row->addWidget(m_text, 1);

  connect(m_toneButton, &QPushButton::clicked, this, &PatchViewer::ShowToneUserBank);
  connect(m_performanceButton, &QPushButton::clicked, this, &PatchViewer::ShowPerformanceUserBank);
  connect(m_toneBanks, &QCheckBox::toggled, this,
          [this](bool on) { LayoutChecked(m_toneBanks, ScriptLayout::ToneBanks, on); });
  connect(m_toneInstruments, &QCheckBox::toggled, this,
          [this](bool on) { LayoutChecked(m_toneInstruments, ScriptLayout::ToneInstruments, on); });
  connect(m_cubaseButton, &QPushButton::clicked, this, &PatchViewer::CreateCubaseScript);
  connect(m_cakewalkButton, &QPushButton::clicked, this, &PatchViewer::CreateCakewalkInstrumentFile);
}

void PatchViewer::BuildMenus() {
  auto* bar = new QMenuBar(this);
  // layout() is the outer column from BuildControls, so BuildControls must run first; as the
  // layout's menu bar the bar sits above the row.
  layout()->setMenuBar(bar);
  MenuTable::Build(bar, this,
                   {Submenu(QStringLiteral("&File"),
                            {{.text = QStringLiteral("Fo&nt"), .command = [this] { ChooseFont(); }},
                             {.text = QStringLiteral("Print Setup"), .command = [this] { PrintSetup(); }},
                             {.text = QStringLiteral("&Print"), .command = [this] { Print(); }},
                             MenuSeparator(),
                             {.text = kCreateCubaseScriptMenuText, .command = [this] { CreateCubaseScript(); }},
                             {.text = kCreateCakewalkMenuText, .command = [this] { CreateCakewalkInstrumentFile(); }},
                             MenuSeparator(),
                             {.text = QStringLiteral("E&xit"), .command = [this] { Exit(); }}})});
}

// The two boxes act like radio buttons that may both be off: checking Tone Instruments quietly
// unchecks Tone Banks and sets ToneInstruments; unchecking Tone Instruments then leaves both empty
// and m_layout at ToneInstruments.
void PatchViewer::LayoutChecked(QCheckBox* box, ScriptLayout layout, bool checked) {
  // Unchecking leaves both boxes empty and the layout as it was.
  if (!checked) return;
  QCheckBox* other = box == m_toneBanks ? m_toneInstruments : m_toneBanks;
  // Blocks the other box's toggled(false), so LayoutChecked does not run for it.
  const QSignalBlocker quiet(other);
  other->setChecked(false);
  m_layout = layout;
}

QString PatchViewer::text() const { return m_text->toPlainText(); }

void PatchViewer::ShowText(const QString& caption, const std::string& text) {
  setWindowTitle(kPatchViewCaption + QStringLiteral(" - ") + caption);
  // The box keeps line feeds; the listings' CR LF become one line end each.
  QString shown = QString::fromStdString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  m_text->setPlainText(shown);
  ShowOnTop();
}

// The MDI frame is shown first: a hidden frame would keep the widget out of sight even after
// show().
void PatchViewer::ShowOnTop() {
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    frame->show();
    frame->raise();
  }
  show();
  raise();
}

// Keeps the title and formats the rows with DisplayViewText; ShowText then brings the viewer up.
void PatchViewer::DisplayView(const QString& title, const std::vector<ListingRow>& rows) {
  m_title = title;
  ShowText(title, DisplayViewText(title.toStdString(), rows));
}

void PatchViewer::ShowToneUserBank() {
  // The title is the button's accessible name, its one-line caption.
  m_title = m_toneButton->accessibleName();
  ShowText(m_title, UserToneBankListing(m_state.image()));
}

void PatchViewer::ShowPerformanceUserBank() {
  m_title = m_performanceButton->accessibleName();
  ShowText(m_title, UserPerformanceBankListing(m_state.image()));
}

void PatchViewer::ChooseFont() {
  // Starts from the listing's current font and text colour, so Cancel or the dialog's starting
  // values leave the look as it is.
  ListingFontDialog dialog(m_text->font(), m_text->palette().color(QPalette::Text), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Name, size, bold, italic, underline, strikeout and colour go to the listing.
  m_text->setFont(dialog.chosenFont());
  QPalette colours = m_text->palette();
  colours.setColor(QPalette::Text, dialog.chosenColour());
  m_text->setPalette(colours);
}

QSize PatchViewer::sizeHint() const { return kInitialSize; }

void PatchViewer::Exit() { close(); }

// Ignoring the event keeps the widget alive; the frame is hidden too, so ShowOnTop can show both
// again with the listing intact.
void PatchViewer::closeEvent(QCloseEvent* event) {
  // The viewer lives as long as the main window: closing only hides it.
  event->ignore();
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->hide();
  hide();
}

// Null when the main window has no editor window under kPatchViewer or it is not a PatchViewer.
PatchViewer* FindPatchViewer(MainWindow& main) {
  return qobject_cast<PatchViewer*>(main.editorWindow(kPatchViewer));
}

PatchViewer* OpenPatchViewer(MainWindow& main) {
  PatchViewer* viewer = FindPatchViewer(main);
  if (viewer) viewer->ShowOnTop();
  return viewer;
}

// Does nothing without a viewer; otherwise the listing replaces the current text and the viewer
// comes to the front.
void DisplayInPatchView(MainWindow& main, const QString& title, const std::vector<ListingRow>& rows) {
  if (PatchViewer* viewer = FindPatchViewer(main)) viewer->DisplayView(title, rows);
}

// Created without a parent; only the state is taken from the context.
QWidget* MakePatchViewer(EditorContext& context) { return new PatchViewer(context.state); }

}  // namespace patchora
