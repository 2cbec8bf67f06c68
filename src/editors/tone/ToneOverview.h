#pragma once
// The tone overview "Tones": a read-only grid of the sixteen part tones, one row per part
// with its name, source preset tone, the stored offsets and sends, the LFO filter switch and
// the MFX type. A click gives the computer keyboard that part; a double click edits it.
#include <QTableWidget>
#include <QWidget>

#include "app/EditorRegistry.h"
#include "model/EditModel.h"

class QMenuBar;

namespace patchora {

class EditorOpenState;

class ToneOverview : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kColumns = 15;
  explicit ToneOverview(EditorContext& context, QWidget* parent = nullptr);

  QTableWidget* grid() const { return m_grid; }
  EditorOpenState* openState() const { return m_openState; }
  // Fills all sixteen rows (an empty tone becomes the initial tone) and marks the current part.
  void ShowToneOverview();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void FillRow(int part);
  void Place();

  EditorContext m_context;
  QTableWidget* m_grid;
  QMenuBar* m_menuBar;
  EditorOpenState* m_openState;
  Subscription m_watch;
  bool m_filling = false;
};

QWidget* MakeToneOverview(EditorContext& context);

}  // namespace patchora
