#pragma once
// The mixer: a panel across the top of the main window with sixteen vertical faders, one per
// part of the edit buffer, all showing the part parameter picked from its list. A fader edits
// that parameter of its part through the editing model (no voice reserve limit here); a click
// on a value label resets it; the faders follow the model's change notices.
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "app/EditorRegistry.h"
#include "model/EditModel.h"
#include "params/ParameterMap.h"

class QListWidget;
class QLabel;

namespace patchora {

struct AppState;
class ClickableLabel;
class ValueControl;

struct MixerParameter {
  QString name;             // the column's mixer caption, else the parameter's label
  int column;               // the part grid's column of the parameter
  std::size_t offset;       // part byte (the first of the fine tune's two)
  int resetPosition;        // fader units
};
// The mixer's list: part grid columns in the list's order, each with its reset position.
const std::vector<MixerParameter>& MixerParameters();

class MixerPanel : public QWidget {
  Q_OBJECT
 public:
  // `keys` gets the list's key presses for the computer keyboard (null: none).
  explicit MixerPanel(AppState& state, QObject* keys = nullptr, QWidget* parent = nullptr);

  QListWidget* parameterList() const { return m_list; }
  ValueControl* fader(int part) const { return m_faders[static_cast<std::size_t>(part)]; }
  ClickableLabel* valueLabel(int part) const { return m_values[static_cast<std::size_t>(part)]; }
  ClickableLabel* numberLabel(int part) const { return m_numbers[static_cast<std::size_t>(part)]; }
  // The selected entry; -1 when none is.
  int selectedEntry() const;
  // The parameter fader `part` shows for the chosen entry; none while no entry is chosen.
  std::optional<ParamRef> MixerRef(int part) const;
  void SelectEntry(int entry);
  SliderDomain domain() const { return m_domain; }

  void ShowMixerFader(int part);
  // Stores fader position `position` of the selected parameter in part `part`.
  void SetMixerValue(int part, int position);
  void ResetFader(int part);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnEntryChanged();

  AppState& m_state;
  QObject* m_keys;
  QListWidget* m_list;
  std::array<ClickableLabel*, 16> m_numbers{};
  std::array<ValueControl*, 16> m_faders{};
  std::array<ClickableLabel*, 16> m_values{};
  SliderDomain m_domain;
  Subscription m_watch;
};

QWidget* MakeMixerPanel(EditorContext& context);

}  // namespace patchora
