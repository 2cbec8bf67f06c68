#pragma once
// The drum kit editor's twelve key pads, played by pressing a pad and dragging over the others:
// each pad the pointer reaches sounds its key once (not again while it stays the last key of
// the drag), is drawn pressed and is remembered; the release silences every remembered key.
#include <QFrame>
#include <QWidget>
#include <array>
#include <vector>

class QLabel;

namespace patchora {

class DrumPads : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPads = 12;
  // Keys remembered in one drag; further keys take the last place.
  static constexpr std::size_t kMaxSounding = 750;

  explicit DrumPads(QWidget* parent = nullptr);

  // The pads show keys `firstKey` to `firstKey` + 11 by their note names; keys above 127 leave
  // their pads empty and silent.
  void ShowKeys(int firstKey);
  // The key of pad `pad`, -1 for an empty pad.
  int keyOf(int pad) const;
  QLabel* pad(int index) const { return m_pads[static_cast<std::size_t>(index)]; }
  const std::vector<int>& sounding() const { return m_sounding; }

  // The drag, pad by pad (-1: the pointer is over no pad).
  void PressPad(int pad);
  void DragOver(int pad);
  void Release();

 signals:
  void noteOn(int key);
  // The velocity-0 note that ends a key played in the drag.
  void noteOff(int key);
  // The pointer is over the pad of `key`.
  void hovered(int key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int PadAt(QObject* source, const QPointF& position) const;
  void Play(int pad);
  void DrawPressed(int pad, bool pressed);

  std::array<QLabel*, kPads> m_pads{};
  int m_firstKey = 24;
  int m_lastKey = -1;
  bool m_dragging = false;
  std::vector<int> m_sounding;
};

}  // namespace patchora
