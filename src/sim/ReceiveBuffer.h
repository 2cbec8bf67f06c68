#pragma once
// The instrument's MIDI receive buffer behind a 31250-baud cable. Bytes land in the buffer
// the moment they arrive and leave it at wire speed (10 bits a byte, 320 us); a byte that
// finds the buffer full is lost. So a sender that keeps to wire speed loses nothing, and a
// burst sent with no pacing overflows a small buffer. Without the model every byte is taken.
#include <cstddef>

#include "core/Scheduler.h"

namespace patchora {

inline constexpr Micros kWireByteTime{320};

class ReceiveBuffer {
 public:
  ReceiveBuffer(bool modelled, std::size_t capacity) : m_modelled(modelled), m_capacity(capacity) {}

  // True when the byte arriving at `now` finds room; otherwise it is counted as lost.
  bool Accept(Micros now);
  // Bytes still in the buffer at `now`.
  std::size_t Occupancy(Micros now) const;
  std::size_t BytesLost() const { return m_lost; }

 private:
  bool m_modelled;
  std::size_t m_capacity;
  Micros m_emptyAt{0};  // when everything taken so far has drained
  std::size_t m_lost = 0;
};

}  // namespace patchora
