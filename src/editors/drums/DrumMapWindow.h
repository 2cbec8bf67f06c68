#pragma once
// The "Cubase Drum Map Editor" window: a drum map built from one of three templates with the
// sound names of the current kit's source kit, shown as a grid; sounds, levels, channels and
// output ports are edited in place, notes are auditioned by pressing in the number and level
// columns, and the map is saved as a .drm file.
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "app/EditorRegistry.h"
#include "core/ByteString.h"
#include "export/DrumMap.h"

class QAction;
class QLineEdit;
class QMenu;
class QTableWidget;

namespace patchora {

struct AppState;

class DrumMapWindow : public QWidget {
  Q_OBJECT
 public:
  // Grid columns.
  enum Column {
    kNumber = 0, kMute, kSound, kQuantize, kInputNote, kLength, kOutputNote, kInstrument, kChannel, kOutput,
    kLevel1, kLevel2, kLevel3, kLevel4, kDelay, kSpare, kColumnCount
  };

  explicit DrumMapWindow(AppState& state, QWidget* parent = nullptr);
  ~DrumMapWindow() override;

  // "&Create Cubase Drum Map": the template for the current kit; earlier edits are dropped.
  void BuildTemplate(DrumMapTemplate kind);
  Q_INVOKABLE void BuildGm64Template() { BuildTemplate(DrumMapTemplate::Gm64); }
  // Shows a map image as the editor's map (false when it is not a drum map).
  bool LoadImage(const ByteString& image, std::optional<DrumMapTemplate> kind = std::nullopt);
  // "&Save Cubase Drum Map As...": false when there is nothing to save, the dialog was
  // cancelled or the file could not be written.
  bool Save();

  // Edits as the grid's edit box and pop-up menus make them; `row` counts from 0.
  void EditSound(int row);
  void EditLevel(int row, int column);
  void ChoosePort(int row, int entry, bool toEnd);
  void ChooseChannel(int row, int entry, bool toEnd);
  // The pop-up menus of the "Output" and "Chn" columns for `row`.
  QMenu* BuildOutputMenu(int row);
  QMenu* BuildChannelMenu(int row);
  // "Apply to All from <row> to <rows>", the submenu that sets every row from `row` on.
  QString ApplyToAllText(int row) const;
  // A press and release of the mouse on a cell (auditioning; the sound and menu columns).
  void PressCell(int row, int column);
  void ReleaseCell();

  QTableWidget* grid() const { return m_grid; }
  QLineEdit* editBox() const { return m_edit; }
  const std::optional<DrumMap>& map() const { return m_map; }
  const std::vector<int>& shownRecords() const { return m_rows; }
  QString proposedName() const { return m_proposed; }
  QAction* templateAction(DrumMapTemplate kind) const;
  // Chooses the file to save to; empty runs the save dialog.
  std::function<QString(const QString& proposed)> choosePath;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void Fill();
  void FillRow(int row);
  void HideEditBox();
  void OpenEditBox(int row, int column);
  void OnEditText(const QString& text);
  DrumMapRecord* RecordOfRow(int row);

  AppState& m_state;
  QTableWidget* m_grid;
  QLineEdit* m_edit;
  std::array<QAction*, 3> m_templates{};
  std::optional<DrumMap> m_map;
  std::optional<DrumMapTemplate> m_kind;
  std::vector<int> m_rows;
  QString m_proposed;
  int m_editRow = -1;
  int m_editColumn = -1;
  std::optional<DrumMapAudition> m_sounding;
};

QWidget* MakeDrumMapWindow(EditorContext& context);

}  // namespace patchora
