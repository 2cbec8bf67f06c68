/*
 * Builds the mixer panel: a list of part parameters taken from MixerParameters and, for each part,
 * a number label, a fader and a value label. Choosing a list entry sets the slider domain and
 * redraws every fader for that parameter. A fader drag is wrapped in one model step, and each
 * position it reports is stored with SetAlways. The model's byte-change notices for part blocks
 * redraw that part's fader while the panel is visible, and showEvent redraws everything when it
 * appears. Key events on the list are handed to the computer keyboard object.
 */
#include "editors/performance/MixerPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPalette>
#include <QListWidget>
#include <QSignalBlocker>

#include "app/AppState.h"
#include "app/MainWindow.h"
#include "kit/ControlAccessible.h"
#include "kit/ClickableLabel.h"
#include "kit/ValueControl.h"
#include "kit/ValueGestures.h"
#include "core/BlockSizes.h"
#include "editors/performance/PartGridModel.h"

namespace patchora {

namespace {
// The part's block reference: the part number as its index and 0 as the third field.
BlockRef PartBlock(int part) { return {BlockKind::Part, part, 0}; }
}  // namespace

// Built once on first call through a function-local static, then shared.
const std::vector<MixerParameter>& MixerParameters() {
  static const std::vector<MixerParameter> entries = [] {
    struct Entry {
      std::size_t offset;
      int resetPosition;
    };
    // Each reset position is a fader position. It is handed to SetMixerValue, which turns it into
    // a value through the current domain.
    std::vector<Entry> order{
        {kPartLevelOffset, 100},         {kPartPanOffset, 64},           {kPartChorusSendOffset, 0},
        {kPartReverbSendOffset, 64},     {kPartPortamentoTimeOffset, 0}, {kPartVelocityDepthOffset, 64},
        {kPartVelocityOffsetOffset, 64}, {kPartPitchBendRangeOffset, 2}, {kPartVoiceReserveOffset, 4},
        {kPartKeyShiftOffset, 24},       {kPartFineTuneOffset, 100},
    };
    // Every scale tune entry follows the fixed list and resets to fader position 64.
    for (std::size_t i = 0; i < kPartScaleTunes.size(); ++i) order.push_back({kPartScaleTunes.at(i), 64});
    std::vector<MixerParameter> e;
    for (const Entry& entry : order) {
      // PartGridColumnOf maps a two-byte value's second byte to its first byte's column, so the
      // fine tune's entry gets one column.
      const int column = PartGridColumnOf(entry.offset);
      const std::string_view shortLabel = kPartGridColumnTable[static_cast<std::size_t>(column)].mixerLabel;
      // A column with a mixer caption uses it; otherwise the part map's label for the offset is
      // used.
      const QString name = shortLabel.empty()
                               ? QString::fromStdString(ParameterLabel(MapKind::Part, entry.offset))
                               : QString::fromLatin1(shortLabel.data(), static_cast<qsizetype>(shortLabel.size()));
      e.push_back({name, column, entry.offset, entry.resetPosition});
    }
    return e;
  }();
  return entries;
}

MixerPanel::MixerPanel(AppState& state, QObject* keys, QWidget* parent)
    : QWidget(parent), m_state(state), m_keys(keys), m_list(new QListWidget(this)) {
  setWindowTitle(QStringLiteral("Mixer"));
  setAutoFillBackground(true);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 4, 6, 4);
  m_list->setObjectName(QStringLiteral("mixerParameters"));
  m_list->setToolTip(QStringLiteral("Select Mixer Parameter"));
  m_list->setAccessibleName(QStringLiteral("Select Mixer Parameter"));
  // List rows follow the vector's order, so a list row number can be used as an index into
  // MixerParameters everywhere below.
  for (const MixerParameter& p : MixerParameters()) m_list->addItem(p.name);
  m_list->setFixedWidth(130);
  connect(m_list, &QListWidget::currentRowChanged, this, &MixerPanel::OnEntryChanged);
  // Keys in the list play the computer keyboard unless Ctrl is held (eventFilter).
  m_list->installEventFilter(this);
  row->addWidget(m_list);

  auto* faders = new QGridLayout;
  faders->setVerticalSpacing(2);
  for (int p = 0; p < kPartCount; ++p) {
    const auto i = static_cast<std::size_t>(p);
    m_numbers[i] = new ClickableLabel(QString::number(p + 1), this);
    m_numbers[i]->setAlignment(Qt::AlignCenter);
    m_numbers[i]->setAccessibleName(QStringLiteral("Part %1").arg(p + 1));
    // Starts at 127; OnEntryChanged sets the maximum from the chosen parameter's domain.
    m_faders[i] = new ValueControl(ValueControlKind::Fader, 127, this);
    m_faders[i]->setObjectName(QStringLiteral("mixerFader%1").arg(p + 1));
    // Every move of a drag sets the part's value and sends it, also when it stays the same.
    m_faders[i]->SetReportsEveryMove(true);
    m_values[i] = new ClickableLabel(QString(), this);
    m_values[i]->setAlignment(Qt::AlignCenter);
    m_values[i]->setMinimumWidth(34);
    m_values[i]->setAccessibleName(QStringLiteral("Part %1 value").arg(p + 1));
    ExposeValueText(m_faders[i], m_values[i]);
    // A screen reader hears the value shown and, under every fader, what a click on it does;
    // the tool tip says so under the first two.
    ExposeShownValue(m_values[i]);
    m_values[i]->setAccessibleDescription(QStringLiteral("Click To reset"));
    if (p < 2) m_values[i]->setToolTip(QStringLiteral("Click To reset"));
    // Clicking a part number, or starting a drag on its fader, makes that part the one the
    // computer keyboard plays, when that hook is set.
    const auto keyboardPart = [this, p] {
      if (m_state.keyboard.setKeyboardPart) m_state.keyboard.setKeyboardPart(p);
    };
    connect(m_numbers[i], &ClickableLabel::pressed, this, keyboardPart);
    connect(m_faders[i], &ValueControl::dragStarted, this, [this, keyboardPart] {
      keyboardPart();
      // The step is named after the chosen entry's text. BeginStep and EndStep both run only while
      // an entry is chosen.
      if (selectedEntry() >= 0) m_state.model.BeginStep(m_list->currentItem()->text().toStdString());
    });
    connect(m_faders[i], &ValueControl::dragFinished, this, [this] {
      if (selectedEntry() >= 0) m_state.model.EndStep();
    });
    connect(m_faders[i], &ValueControl::valueEdited, this, [this, p](int position) {
      if (selectedEntry() < 0) {
        ShowMixerFader(p);
        return;
      }
      SetMixerValue(p, position);
    });
    connect(m_values[i], &ClickableLabel::pressed, this, [this, p] { ResetFader(p); });
    // The fader takes a typed value, the wheel, the keys and its context menu for the part's
    // parameter of the chosen entry.
    m_faders[i]->setFocusPolicy(Qt::StrongFocus);
    // Typed values, the wheel, keys and the context menu go through model.Set, not SetAlways. The
    // setter redraws the fader from the model and reports whether the value was stored, which is
    // false when no entry is chosen.
    new ValueGestures(m_faders[i], {&m_state.model, [this, p] { return MixerRef(p); }, [this, p](int value) {
                                      const auto ref = MixerRef(p);
                                      const bool stored = ref && m_state.model.Set(*ref, value, this);
                                      ShowMixerFader(p);
                                      return stored;
                                    }});
    faders->addWidget(m_numbers[i], 0, p);
    faders->addWidget(m_faders[i], 1, p, Qt::AlignHCenter);
    faders->addWidget(m_values[i], 2, p);
  }
  row->addLayout(faders, 1);
  // Only byte changes to part blocks matter here. While the panel is hidden they are ignored, and
  // showEvent redraws every fader instead.
  m_watch = m_state.model.Observe([this](const Change& change) {
    if (change.kind == Change::Kind::Bytes && change.block.kind == BlockKind::Part && isVisible())
      ShowMixerFader(change.block.index);
  });
}

// Other objects and non-key events go to the base filter. Returning false lets the list handle the
// key; returning true swallows it after the keys object has seen it. For example, a Down press
// without Ctrl reaches the keyboard, and the list's row stays put.
bool MixerPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_list || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
    return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (event->type() == QEvent::KeyPress) {
    // With Ctrl held the list takes the key; Tab still moves the focus on.
    if (key->modifiers() & Qt::ControlModifier) return false;
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
  }
  // Every other key is the player's (a release always is, so a held note ends): the arrows
  // and letters never move the list's choice.
  if (m_keys != nullptr) m_keys->eventFilter(watched, event);
  return true;
}

int MixerPanel::selectedEntry() const { return m_list->currentRow(); }

std::optional<ParamRef> MixerPanel::MixerRef(int part) const {
  const int entry = selectedEntry();
  // Returns nothing for a part out of range or when no entry is chosen.
  if (part < 0 || part >= kPartCount || entry < 0) return std::nullopt;
  return ParamRef{PartBlock(part), MixerParameters()[static_cast<std::size_t>(entry)].offset};
}

void MixerPanel::SelectEntry(int entry) { m_list->setCurrentRow(entry); }

void MixerPanel::OnEntryChanged() {
  const int entry = selectedEntry();
  if (entry < 0 || entry >= static_cast<int>(MixerParameters().size())) return;
  const MixerParameter& p = MixerParameters()[static_cast<std::size_t>(entry)];
  // A parameter with no slider domain falls back to SliderDomain{127, 0}.
  m_domain = SliderDomainOf(MapKind::Part, p.offset).value_or(SliderDomain{127, 0});
  for (int part = 0; part < kPartCount; ++part) {
    const auto i = static_cast<std::size_t>(part);
    m_faders[i]->SetMaximum(m_domain.maximum);
    // Labels read, for example, "Part 3 Level", and serve as both the accessible name and the tool
    // tip.
    const QString label = QStringLiteral("Part %1 %2").arg(part + 1).arg(p.name);
    m_faders[i]->setAccessibleName(label);
    m_faders[i]->setToolTip(label);
    ShowMixerFader(part);
  }
}

void MixerPanel::ShowMixerFader(int part) {
  const int entry = selectedEntry();
  if (part < 0 || part >= kPartCount || entry < 0) return;
  const ParamRef ref{PartBlock(part), MixerParameters()[static_cast<std::size_t>(entry)].offset};
  const auto i = static_cast<std::size_t>(part);
  const auto value = m_state.model.Value(ref);
  // If the model has no value for the part, the fader and label are left as they were.
  if (!value) return;
  // Blocks the fader's signals, so SetValue does not fire valueEdited and write the shown value
  // back into the model.
  const QSignalBlocker block(m_faders[i]);
  m_faders[i]->SetValue(m_domain.PositionOf(*value));
  m_values[i]->setText(QString::fromStdString(m_state.model.Text(ref)));
}

void MixerPanel::SetMixerValue(int part, int position) {
  const int entry = selectedEntry();
  if (part < 0 || part >= kPartCount || entry < 0) return;
  const ParamRef ref{PartBlock(part), MixerParameters()[static_cast<std::size_t>(entry)].offset};
  // SetAlways stores and sends even an unchanged value. Only the label is refreshed here; the
  // fader is left where the user is moving it.
  m_state.model.SetAlways(ref, m_domain.ValueAt(position), this);
  m_values[static_cast<std::size_t>(part)]->setText(QString::fromStdString(m_state.model.Text(ref)));
}

void MixerPanel::ResetFader(int part) {
  const int entry = selectedEntry();
  if (entry < 0) return;
  // SetMixerValue only refreshes the label, so ShowMixerFader is called next to move the fader to
  // the reset position as well.
  SetMixerValue(part, MixerParameters()[static_cast<std::size_t>(entry)].resetPosition);
  ShowMixerFader(part);
}

void MixerPanel::showEvent(QShowEvent* event) {
  // Shown with no entry chosen: "Level"; otherwise the faders drawn anew for the entry.
  if (selectedEntry() < 0) {
    // Selecting row 0 fires currentRowChanged, and OnEntryChanged then sets the domain and draws
    // every fader.
    SelectEntry(0);
  } else {
    for (int p = 0; p < kPartCount; ++p) ShowMixerFader(p);
  }
  QWidget::showEvent(event);
}

// The main window is passed as the object that gets the list's key events.
QWidget* MakeMixerPanel(EditorContext& context) { return new MixerPanel(context.state, &context.main); }

}  // namespace patchora
