#pragma once
// One side of the compare window: where its sound comes from (the instrument or a data file
// or SysEx backup chosen with a file dialog), the place in it (edit buffer, user, preset) and
// the number (part, kit or location), with the chosen sound's title below.
#include <QGroupBox>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

#include "library/CompareSources.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace patchora {

struct InstrumentLink;

class CompareSideBox : public QGroupBox {
  Q_OBJECT
 public:
  // `letter` names the side ("A"): its controls are "Source of A", "Place of A", ...
  CompareSideBox(const QString& letter, QWidget* parent = nullptr);
  ~CompareSideBox() override;

  // Offers the places and numbers the kind has; keeps the choice where it still fits.
  void SetKind(CompareKind kind);
  // Chooses the instrument's `place` and `index` (0-based).
  void Choose(ComparePlace place, int index);
  // Reads a file into the side's own image; on success the side shows it. Returns why not.
  std::optional<QString> LoadFile(const QString& path);
  // Shows `image` (a library entry's) under `name`, its user location `index`.
  void SetImage(Instrument image, const QString& name, int index);

  bool fromInstrument() const;
  ComparePlace place() const;
  int index() const;  // 0-based
  // The chosen sound, read from the instrument or from the file.
  std::optional<CompareSide> Side(const Instrument& instrument) const;
  void SetTitle(const QString& title);
  // Asks the instrument for the chosen sound when the image does not hold it; each sound is
  // asked for once, so one the instrument does not answer is not asked again and again.
  void Fetch(const Instrument& image, const InstrumentLink& link);

  QComboBox* sourceBox() const { return m_source; }
  QComboBox* placeBox() const { return m_place; }
  QSpinBox* numberBox() const { return m_number; }
  QPushButton* fileButton() const { return m_chooseFile; }
  QLabel* titleLabel() const { return m_title; }

  // The file dialog; tests replace it. Returns an empty path when cancelled.
  std::function<QString()> chooseFile;

 signals:
  void changed();

 private:
  void ChooseFile();
  void Refresh();

  QString m_letter;
  CompareKind m_kind = CompareKind::Tone;
  QComboBox* m_source = nullptr;
  QComboBox* m_place = nullptr;
  QSpinBox* m_number = nullptr;
  QPushButton* m_chooseFile = nullptr;
  QLabel* m_title = nullptr;
  std::unique_ptr<Instrument> m_file;  // the chosen file's contents
  QString m_fileName;
  // What was asked of the instrument already: kind, place and number.
  std::set<std::tuple<int, int, int>> m_asked;
};

}  // namespace patchora
