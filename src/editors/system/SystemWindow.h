#pragma once
// "RS - System": the system block's controls bound to the editing model, the eight favourite
// panels with their "Set Favourite" dialog, the current performance line, the system file's
// load and save, the request of the system block and the General MIDI mode messages.
#include <QWidget>
#include <array>
#include <memory>

#include "kit/OncePerTurn.h"
#include "model/EditModel.h"
#include "params/SystemMap.h"

class QLabel;
class QPushButton;

namespace patchora {

struct AppState;
class FavouriteDialog;
class MainWindow;

class SystemWindow : public QWidget {
  Q_OBJECT
 public:
  SystemWindow(AppState& state, MainWindow* main, QWidget* parent = nullptr);

  // Redraws the favourite panels and the current performance line from the image; the bound
  // controls redraw themselves from the model's notices, sending nothing.
  void ShowSystemSettings();
  // The window became the active editor: the instrument is asked for its system block.
  void Activate();
  // Opens "Set Favourite" for favourite `favourite` (0-7).
  void OpenFavourite(int favourite);

  QLabel* currentPerformance() const { return m_current; }
  QPushButton* favouritePanel(int favourite) const { return m_favourites[static_cast<std::size_t>(favourite)]; }
  FavouriteDialog* favouriteDialog() const { return m_dialog; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void BuildMenus();
  void ColourFavourites(int pressed);

  AppState& m_state;
  MainWindow* m_main;
  QLabel* m_current = nullptr;
  std::array<QPushButton*, kFavouriteCount> m_favourites{};
  FavouriteDialog* m_dialog = nullptr;
  // The favourites and the current performance, shown again once per turn however many
  // performances changed in it.
  std::unique_ptr<OncePerTurn> m_settingsDue;
  Subscription m_watch;
};

// The registry's factory.
QWidget* MakeSystemWindow(struct EditorContext& context);

}  // namespace patchora
