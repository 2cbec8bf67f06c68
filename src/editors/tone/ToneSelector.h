#pragma once
// The tone selector "Part n": what the current part plays. Five bank buttons with the chosen
// bank's 128 tones, two drum kit buttons, and the organizer list of one instrument category's
// preset tones (its menu "Org" pops up on a right click on either list). Choices go through
// the editing model and tell the instrument.
#include <QWidget>
#include <array>
#include <string_view>

#include "app/EditorRegistry.h"
#include "model/EditModel.h"

class QMenu;
class QPushButton;

namespace patchora {

class BankGridModel;
class BankGridView;
class EditorOpenState;

class ToneSelector : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kBankButtons = 5;
  static constexpr int kDrumButtons = 2;
  explicit ToneSelector(EditorContext& context, QWidget* parent = nullptr);

  QPushButton* bankButton(int bank) const { return m_banks[static_cast<std::size_t>(bank)]; }
  QPushButton* drumButton(int kit) const { return m_drums[static_cast<std::size_t>(kit)]; }
  BankGridView* toneList() const { return m_toneList; }
  BankGridView* organizerList() const { return m_organizerList; }
  BankGridModel* organizerModel() const { return m_organizerModel; }
  QMenu* organizerMenu() const { return m_organizerMenu; }
  EditorOpenState* openState() const { return m_openState; }

  // What the window does when it becomes active: the caption, the part's bank and tone or
  // drum kit shown; it hides itself while the part editor is closed.
  void Activate();
  // Bank button `bank`: the part plays the tone with the current number in that bank.
  Q_INVOKABLE void PressBank(int bank);
  // Drum kit button `kit`.
  void PressDrumKit(int kit);
  // Tone list row: the part plays that tone.
  void ChooseToneRow(int row);
  void ChooseOrganizerRow(int row);
  void FillOrganizerList(std::string_view code);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  BankGridView* BuildList(BankGridModel* model);
  void ShowToneBankList(int bank);
  void ShowOrganizerList();
  void ColourButtons(int bank, int kit);
  void MarkToneRow(int row);
  void HideSelf();
  bool PartEditorOpen() const;

  EditorContext m_context;
  std::array<QPushButton*, kBankButtons> m_banks{};
  std::array<QPushButton*, kDrumButtons> m_drums{};
  BankGridModel* m_toneModel;
  BankGridModel* m_organizerModel;
  BankGridView* m_toneList;
  BankGridView* m_organizerList;
  QMenu* m_organizerMenu;
  EditorOpenState* m_openState;
  bool m_loading = false;
};

QWidget* MakeToneSelector(EditorContext& context);

}  // namespace patchora
