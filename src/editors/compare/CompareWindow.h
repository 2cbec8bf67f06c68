#pragma once
// The window "Compare": two sounds of one kind side by side, every parameter by its label with
// the value texts of both sides, differing rows marked. Each side comes from the instrument
// (its edit buffer, a user or preset location, asked for when the image does not hold it) or
// from a data file or SysEx backup. Values are copied into a side that is the edit buffer -
// the selected rows, their group or all - through the editing model: sent to the instrument
// and one undo step.
#include <QWidget>
#include <vector>

#include "editors/compare/CompareTableModel.h"
#include "kit/MenuTable.h"
#include "model/EditModel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace patchora {

struct AppState;
struct EditorContext;
class CompareSideBox;
class MainWindow;

inline const QString kCompareCaption = QStringLiteral("Compare");
inline const QString kCompareMenuText = QStringLiteral("Compare...");

class CompareWindow : public QWidget {
  Q_OBJECT
 public:
  explicit CompareWindow(AppState& state, QWidget* parent = nullptr);
  ~CompareWindow() override;

  // Sets the kind and both sides (from the instrument) and compares.
  void Show(CompareKind kind, ComparePlace placeA, int indexA, ComparePlace placeB, int indexB);
  // The edit buffer's current sound of `kind` (the current part's tone, the performance, the
  // current kit) against the location the current selection names.
  void CompareWithStored(CompareKind kind);
  // The edit buffer's current sound of the entry's kind (a tone, a performance or a drum kit) against a
  // library entry named `name`.
  void CompareWithEntry(const ByteString& entry, const QString& name);
  // Copies from the other side into `target` (0 = A, 1 = B): the selected rows, the groups of
  // the selected rows, or every differing row. Returns the parameters written.
  enum class CopyScope { Selected, Group, All };
  std::size_t CopyInto(int target, CopyScope scope);

  CompareKind kind() const;
  CompareSideBox* side(int which) const { return which == 0 ? m_a : m_b; }
  QComboBox* kindBox() const { return m_kind; }
  QCheckBox* onlyDifferencesBox() const { return m_only; }
  QTableView* table() const { return m_table; }
  QLabel* statusLabel() const { return m_status; }
  QPushButton* copyButton(int target, CopyScope scope) const;
  const CompareTableModel& rows() const { return m_rows; }

 protected:
  QSize sizeHint() const override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void Recompare();
  void ScheduleRecompare();
  void RefreshButtons();
  void SetStatus(const QString& text);
  std::vector<CompareRowRef> ChosenRows(CopyScope scope) const;

  AppState& m_state;
  QComboBox* m_kind = nullptr;
  CompareSideBox* m_a = nullptr;
  CompareSideBox* m_b = nullptr;
  QCheckBox* m_only = nullptr;
  QTableView* m_table = nullptr;
  QLabel* m_status = nullptr;
  QPushButton* m_copy[2][3] = {};
  CompareTableModel m_rows;
  CompareFilter m_filter;
  Subscription m_watch;
  bool m_pending = false;
  bool m_stale = false;  // a change came while the window was hidden
  // The blocks of the image the last comparison read; empty with m_watchAll when any change
  // may alter it (a side missing or not whole, or rows that name other records).
  std::vector<BlockRef> m_watched;
  bool m_watchAll = true;
  QString m_copied;  // what the last copy did, told with the next comparison
};

// The main window's compare window shown on top; null when the registry has none.
CompareWindow* OpenCompareWindow(MainWindow& main);
// Opens it comparing the edit buffer's current sound of `kind` (the current part's tone, the
// performance, the current kit) with the location the current selection names.
void CompareWithStored(MainWindow& main, CompareKind kind);
// Opens it comparing the edit buffer with a library entry.
void CompareWithEntry(MainWindow& main, const ByteString& entry, const QString& name);
// The editors' menu entry that does so.
MenuItem CompareMenuItem(MainWindow& main, CompareKind kind);
// The registry's factory of the window.
QWidget* MakeCompareWindow(EditorContext& context);

}  // namespace patchora
