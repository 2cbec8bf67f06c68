/*
 * A dialog for choosing which performance a favourite slot points at. Open ignores an out-of-range
 * favourite, widens itself to fit its caption, matches the height of the window it sits beside,
 * and reads the slot's bank and number from the system block to select that row. ShowBank fills
 * the list with one bank's lines. Each click on a row goes to Choose, which writes bank and number
 * back through the edit model. resizeEvent places the buttons and list, and losing activation
 * emits focusLost.
 */
#include "editors/library/FavouriteDialog.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

#include "kit/EditorSupport.h"
#include "kit/Theme.h"
#include "kit/Twips.h"
#include "core/BlockSizes.h"
#include "params/SystemMap.h"

namespace patchora {

namespace {

constexpr double kWidthTwips = 2805;
constexpr double kMinHeightTwips = 3495;
constexpr double kListShortfallTwips = 800;  // the list fills the height less this
constexpr double kOkGapTwips = 120;          // "OK" sits this far below the list
constexpr double kMarginTwips = 60;
constexpr double kButtonTwips = 300;
// The window icon and three buttons, each a title bar high, and two more for the gaps and the
// frame's edges a window manager draws around them.
constexpr int kTitleBarButtons = 6;

// The system block: Open reads the favourite's stored bank and number from it, and Choose writes
// them back.
const BlockRef kSystem{BlockKind::System};

}  // namespace

FavouriteDialog::FavouriteDialog(EditModel& model, QWidget* parent)
    : QDialog(parent), m_model(model), m_list(new QListWidget(this)), m_user(new QPushButton(QStringLiteral("USER"), this)),
      m_preset(new QPushButton(QStringLiteral("PRESET BANK"), this)), m_ok(new QPushButton(QStringLiteral("OK"), this)) {
  setObjectName(QStringLiteral("favouriteDialog"));
  m_user->setToolTip(QStringLiteral("Performance User Bank"));
  m_user->setAccessibleName(m_user->toolTip());
  m_preset->setToolTip(QStringLiteral("Performance Preset Bank"));
  m_preset->setAccessibleName(m_preset->toolTip());
  m_list->setAccessibleName(QStringLiteral("Performances"));
  QFont fixed(QStringLiteral("Monospace"));
  fixed.setStyleHint(QFont::TypeWriter);
  m_list->setFont(fixed);
  setFixedWidth(TwipsToPixels(this, kWidthTwips));
  setMinimumHeight(TwipsToPixels(this, kMinHeightTwips));
  // USER shows bank 0 and PRESET BANK shows bank 1. A click on a row is stored at once, and OK
  // only closes the dialog.
  connect(m_user, &QPushButton::clicked, this, [this] { ShowBank(0); });
  connect(m_preset, &QPushButton::clicked, this, [this] { ShowBank(1); });
  connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Choose(m_list->row(item)); });
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

void FavouriteDialog::Open(int favourite, QWidget* beside) {
  // An index out of range leaves the dialog untouched and hidden.
  if (favourite < 0 || favourite >= kFavouriteCount) return;
  m_favourite = favourite;
  setWindowTitle(QStringLiteral("Favourite Perf. No. ") + QString::number(favourite + 1));
  // Wide enough for the whole caption beside the title bar's icon and buttons.
  const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  // The caption is drawn by the window manager in its title font, which may be larger than ours.
  int caption = 0;
  for (QFont captionFont : {font(), QFontDatabase::systemFont(QFontDatabase::TitleFont)}) {
    captionFont.setBold(true);
    caption = std::max(caption, QFontMetrics(captionFont).horizontalAdvance(windowTitle()));
  }
  // For example, a 200-pixel caption under a 20-pixel title bar needs 200 + 6 × 20 = 320 pixels,
  // and that wins if the twips width is narrower.
  const int captionWidth = caption + kTitleBarButtons * titleBar;
  setFixedWidth(std::max(TwipsToPixels(this, kWidthTwips), captionWidth));
  if (beside != nullptr) {
    // The MDI subwindow around `beside` if it has one, otherwise its top-level window. A real
    // window's height includes its decorations.
    QWidget* frame = qobject_cast<QMdiSubWindow*>(beside->parentWidget()) ? beside->parentWidget() : beside->window();
    const int height = frame->isWindow() ? frame->frameGeometry().height() : frame->height();
    resize(width(), std::max(minimumHeight(), height));
    PlaceBeside(this, beside);
  }
  const ByteString& system = m_model.Block(kSystem);
  const auto f = static_cast<std::size_t>(favourite);
  // A system block of any other size is read as bank 0, number 0.
  const bool whole = system.size() == kSystemBlockSize;
  ShowBank(whole && system[kSystemFavouriteBankOffset + f] != 0 ? 1 : 0);
  const int number = whole ? system[kSystemFavouriteNumberOffset + f] : 0;
  // A stored number at or past the list's count selects no row. Blocking signals keeps this
  // selection from reaching any handler, so only a user click calls Choose.
  if (number < m_list->count()) {
    const QSignalBlocker blocker(m_list);
    m_list->setCurrentRow(number);
    m_list->scrollToItem(m_list->item(number));
  }
  show();
  raise();
  activateWindow();
}

void FavouriteDialog::ShowBank(int bank) {
  // Any nonzero bank becomes 1, the preset bank.
  m_bank = bank == 0 ? 0 : 1;
  // The shown bank's button light yellow, the other orange: the theme's "favouriteBank" look.
  for (int b = 0; b < 2; ++b) {
    SetLook(bankButton(b), QStringLiteral("favouriteBank"));
    SetLookState(bankButton(b), "chosen", b == m_bank);
  }
  // Rebuilding the list drops its selection. Open selects the stored row again afterwards, but a
  // button click leaves nothing selected.
  const QSignalBlocker blocker(m_list);
  m_list->clear();
  for (int n = 0; n < kBankSize; ++n)
    m_list->addItem(QString::fromStdString(FavouriteListLine(m_bank, n, m_model.instrument())));
}

void FavouriteDialog::Choose(int number) {
  // The bank stored is the one currently shown, so a row chosen while the preset list is showing
  // stores bank 1.
  if (number < 0 || number >= kBankSize) return;
  const auto f = static_cast<std::size_t>(m_favourite);
  // Bank and number go out as two messages, one undo step.
  m_model.Apply(kSystem,
                {{kSystemFavouriteBankOffset + f, {static_cast<std::uint8_t>(m_bank)}},
                 {kSystemFavouriteNumberOffset + f, {static_cast<std::uint8_t>(number)}}},
                this, "Favourite " + std::to_string(m_favourite + 1));
}

void FavouriteDialog::changeEvent(QEvent* event) {
  // Emitted each time the dialog stops being the active window, before the base class handles the
  // change.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) emit focusLost();
  QDialog::changeEvent(event);
}

void FavouriteDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int margin = TwipsToPixels(this, kMarginTwips);
  const int button = TwipsToPixels(this, kButtonTwips);
  const int inner = width() - 2 * margin;
  // The two bank buttons split the inner width with one margin between them. For example, width
  // 200 and margin 4 give inner 192, so each button is 94 wide and the second starts at 4 + 96 + 2
  // = 102.
  m_user->setGeometry(margin, margin, inner / 2 - margin / 2, button);
  m_preset->setGeometry(margin + inner / 2 + margin / 2, margin, inner / 2 - margin / 2, button);
  const int listTop = 2 * margin + button;
  // The list keeps at least one button's height, even when the dialog is short.
  const int listHeight = std::max(button, height() - TwipsToPixels(this, kListShortfallTwips));
  m_list->setGeometry(margin, listTop, inner, listHeight);
  m_ok->setGeometry(margin, listTop + listHeight + TwipsToPixels(this, kOkGapTwips), inner, button);
}

}  // namespace patchora
