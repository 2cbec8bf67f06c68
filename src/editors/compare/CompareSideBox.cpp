/*
 * Implements one compare side as a group box whose source, place and number controls read either
 * the live instrument or a private Instrument image loaded from a file. A user change to any
 * control leads to changed; a source or place change first runs Refresh, which enables only the
 * places the current kind has and sizes the number box. Choose and SetImage block those signals
 * and call Refresh themselves, while LoadFile blocks only the source box and emits one changed.
 * Side turns the controls into a CompareSide read from the chosen image. Fetch asks the instrument
 * for that sound through the InstrumentLink callbacks, once per kind, place and number.
 */
#include "editors/compare/CompareSideBox.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "app/AppState.h"
#include "midi/RequestChains.h"

namespace patchora {

namespace {

const QString kInstrument = QStringLiteral("Instrument");
const QString kNoFile = QStringLiteral("File (none chosen)");
const QString kFileFilter = QStringLiteral(
    "RS data files and backups (*.rsa *.rpb *.rtb *.rdk *.r_s *.rbf *.syx);;SysEx backups (*.syx);;All files (*)");
// The place box lists the places in this order, and place() maps a box index back through this
// array. Choose and SetImage instead cast the ComparePlace value straight to an index, so the two
// conversions agree only while this order matches the enum's values.
constexpr ComparePlace kPlaces[] = {ComparePlace::EditBuffer, ComparePlace::User, ComparePlace::Preset};

// The word the number box stands for: a part of the edit buffer, a kit, a location.
QString NumberCaption(CompareKind kind, ComparePlace place) {
  if (place != ComparePlace::EditBuffer) return QStringLiteral("Number");
  switch (kind) {
    case CompareKind::Tone:
    case CompareKind::ToneMfx: return QStringLiteral("Part");
    case CompareKind::DrumKit:
    case CompareKind::DrumKitMfx: return QStringLiteral("Kit");
    default: return QStringLiteral("Number");
  }
}

}  // namespace

CompareSideBox::CompareSideBox(const QString& letter, QWidget* parent)
    : QGroupBox(QStringLiteral("Side %1").arg(letter), parent), m_letter(letter) {
  setObjectName(QStringLiteral("compareSide%1").arg(letter));
  setAccessibleName(title());
  auto* form = new QFormLayout(this);
  m_source = new QComboBox(this);
  // Item 0 is the instrument and item 1 the file; the file item's text is replaced with the loaded
  // file's name.
  m_source->addItems({kInstrument, kNoFile});
  m_source->setAccessibleName(QStringLiteral("Source of %1").arg(letter));
  m_chooseFile = new QPushButton(QStringLiteral("Choose File..."), this);
  m_chooseFile->setAccessibleName(QStringLiteral("Choose file for %1").arg(letter));
  m_chooseFile->setAutoDefault(false);  // Return in the number box of a dialog opens no file dialog
  auto* sourceRow = new QHBoxLayout;
  sourceRow->addWidget(m_source, 1);
  sourceRow->addWidget(m_chooseFile);
  form->addRow(QStringLiteral("Source"), sourceRow);
  m_place = new QComboBox(this);
  for (ComparePlace place : kPlaces) m_place->addItem(QString::fromStdString(ComparePlaceName(place)));
  m_place->setAccessibleName(QStringLiteral("Place of %1").arg(letter));
  form->addRow(QStringLiteral("Place"), m_place);
  m_number = new QSpinBox(this);
  m_number->setAccessibleName(QStringLiteral("Number of %1").arg(letter));
  // Without keyboard tracking, valueChanged fires when editing ends rather than on each digit, so
  // a typed number gives a single changed.
  m_number->setKeyboardTracking(false);
  form->addRow(QStringLiteral("Number"), m_number);
  m_title = new QLabel(this);
  m_title->setObjectName(QStringLiteral("compareTitle%1").arg(letter));
  m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
  form->addRow(m_title);

  connect(m_source, &QComboBox::currentIndexChanged, this, [this] {
    Refresh();
    emit changed();
  });
  connect(m_place, &QComboBox::currentIndexChanged, this, [this] {
    Refresh();
    emit changed();
  });
  connect(m_number, &QSpinBox::valueChanged, this, [this] { emit changed(); });
  connect(m_chooseFile, &QPushButton::clicked, this, &CompareSideBox::ChooseFile);
  Refresh();
}

CompareSideBox::~CompareSideBox() = default;

void CompareSideBox::SetKind(CompareKind kind) {
  m_kind = kind;
  Refresh();
}

void CompareSideBox::Choose(ComparePlace place, int index) {
  // Signals are blocked so the choice emits no changed. Refresh must run before setValue because
  // the value is clamped to the range: index 5 becomes value 6, which a range still at 1..1 would
  // clamp to 1.
  const QSignalBlocker blockSource(m_source), blockPlace(m_place), blockNumber(m_number);
  m_source->setCurrentIndex(0);
  m_place->setCurrentIndex(static_cast<int>(place));
  Refresh();
  m_number->setValue(index + 1);
}

std::optional<QString> CompareSideBox::LoadFile(const QString& path) {
  auto image = std::make_unique<Instrument>();
  // On failure the file name and the reason are returned, and the previous image stays, because
  // the new one is moved in only after a successful load.
  if (const auto why = LoadCompareFile(path.toStdString(), *image))
    return QFileInfo(path).fileName() + QLatin1Char(' ') + QString::fromStdString(*why);
  m_file = std::move(image);
  m_fileName = QFileInfo(path).fileName();
  {
    // The source switches to the file item with its signal blocked, so Refresh runs only once
    // below and is followed by a single changed.
    const QSignalBlocker block(m_source);
    m_source->setItemText(1, QStringLiteral("File %1").arg(m_fileName));
    m_source->setCurrentIndex(1);
  }
  Refresh();
  emit changed();
  return std::nullopt;
}

void CompareSideBox::SetImage(Instrument image, const QString& name, int index) {
  // Emits no changed: signals stay blocked through Refresh and setValue, and the place is forced
  // to User.
  m_file = std::make_unique<Instrument>(std::move(image));
  m_fileName = name;
  const QSignalBlocker blockSource(m_source), blockPlace(m_place), blockNumber(m_number);
  m_source->setItemText(1, name);
  m_source->setCurrentIndex(1);
  m_place->setCurrentIndex(static_cast<int>(ComparePlace::User));
  Refresh();
  m_number->setValue(index + 1);
}

// The instrument is read when its item is chosen or when no file image exists yet.
bool CompareSideBox::fromInstrument() const { return m_source->currentIndex() == 0 || !m_file; }
// max(0, ...) covers a place box with no current item (-1).
ComparePlace CompareSideBox::place() const { return kPlaces[std::max(0, m_place->currentIndex())]; }
// The box shows 1-based numbers and every other method uses 0-based ones: box value 3 gives index
// 2.
int CompareSideBox::index() const { return m_number->value() - 1; }

std::optional<CompareSide> CompareSideBox::Side(const Instrument& instrument) const {
  auto side = SideOf(fromInstrument() ? instrument : *m_file, m_kind, place(), index());
  if (side && !fromInstrument()) {
    side->editBuffer = false;  // a file's buffer is not the program's
    // A file holds no preset banks: the names its references show are the program's.
    side->sound.names = &instrument;
    // The title is prefixed with the file name: file "a.syx" and title "X" give "a.syx: X".
    side->sound.title = m_fileName.toStdString() + ": " + side->sound.title;
  }
  return side;
}

void CompareSideBox::SetTitle(const QString& title) {
  m_title->setText(title);
  m_title->setAccessibleName(QStringLiteral("Sound %1: %2").arg(m_letter, title));
}

void CompareSideBox::ChooseFile() {
  const QString path = chooseFile ? chooseFile()
                                  : QFileDialog::getOpenFileName(this, QStringLiteral("Compare: File for %1").arg(m_letter),
                                                                 {}, kFileFilter);
  // Cancelling (an empty path) leaves the side as it was; a load failure shows its reason in the
  // title label instead of a sound title.
  if (path.isEmpty()) return;
  if (const auto why = LoadFile(path)) SetTitle(*why);
}

void CompareSideBox::Refresh() {
  // A file not chosen yet: the source stays the instrument.
  if (m_source->currentIndex() == 1 && !m_file) {
    const QSignalBlocker block(m_source);
    m_source->setCurrentIndex(0);
    // If the dialog loads a file, LoadFile switches the source to the file and refreshes, and this
    // call then carries on with the places and numbers.
    ChooseFile();
    if (!m_file) return;
  }
  // Places the kind has none of are not offered.
  for (int i = 0; i < m_place->count(); ++i) {
    const bool has = CompareSourceCount(m_kind, kPlaces[i]) > 0;
    // The combo box's items are QStandardItems, so a place the kind lacks is greyed out rather
    // than removed, which keeps box indices aligned with kPlaces.
    if (auto* model = qobject_cast<QStandardItemModel*>(m_place->model())) model->item(i)->setEnabled(has);
  }
  // A chosen place the kind lacks falls back to index 0, the edit buffer, without emitting a
  // signal.
  if (CompareSourceCount(m_kind, place()) == 0) {
    const QSignalBlocker block(m_place);
    m_place->setCurrentIndex(0);
  }
  const int count = CompareSourceCount(m_kind, place());
  const QSignalBlocker block(m_number);
  // The range is 1..count and never below 1, so the box stays valid with no sources; with 16
  // sources it is 1..16, and with a single source there is nothing to choose, so the box is
  // disabled.
  m_number->setRange(1, std::max(count, 1));
  m_number->setEnabled(count > 1);
  // The number row's caption becomes Part, Kit or Number to match the kind and place.
  if (auto* form = qobject_cast<QFormLayout*>(layout()))
    if (auto* caption = qobject_cast<QLabel*>(form->labelForField(m_number)))
      caption->setText(NumberCaption(m_kind, place()));
}

void CompareSideBox::Fetch(const Instrument& image, const InstrumentLink& link) {
  if (!fromInstrument()) return;
  const auto side = Side(image);
  if (!side) return;
  // insert fails for a key already present, and m_asked is only ever added to here, so each kind,
  // place and number is requested at most once.
  const auto key = std::make_tuple(static_cast<int>(m_kind), static_cast<int>(place()), index());
  if (!m_asked.insert(key).second) return;
  const int n = index();
  // The side's first block decides which request goes out; an empty block list yields a
  // default-constructed BlockRef.
  const BlockRef first = side->blocks.empty() ? BlockRef{} : side->blocks.front();
  switch (first.kind) {
    case BlockKind::PartTone:
      if (link.requestBufferData) link.requestBufferData(BufferRequest::PartTone, n);
      break;
    case BlockKind::PerformanceCommon:
      if (link.startReceive) link.startReceive(TransferKind::BufferPerformance);
      break;
    case BlockKind::TempDrumBlock:
      if (link.startTemporaryDrumKit) link.startTemporaryDrumKit(n);
      break;
    case BlockKind::System:
      if (link.requestBufferData) link.requestBufferData(BufferRequest::System, 0);
      break;
    case BlockKind::UserTone:
      // User data is requested only when the callback exists and the first block's index is not
      // negative.
      if (link.requestUserData && first.index >= 0) link.requestUserData(UserRequest::Tone, n, 0);
      break;
    case BlockKind::UserPerformanceCommon:
      if (!link.requestUserData || first.index < 0) break;
      link.requestUserData(UserRequest::PerformanceCommon, n, 0);
      // A user performance also asks for each of its remaining blocks as a part, using each
      // block's sub number.
      for (std::size_t b = 1; b < side->blocks.size(); ++b) link.requestUserData(UserRequest::Part, n, side->blocks[b].sub);
      break;
    case BlockKind::UserDrumBlock:
      if (link.startReceive && first.index >= 0) link.startReceive(TransferKind::UserDrumKits);
      break;
    default: break;
  }
}

}  // namespace patchora
