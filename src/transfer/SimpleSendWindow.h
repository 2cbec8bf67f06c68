#pragma once
// The simple send window: sends prepared messages (whole blocks of the edit buffer) one per
// 42 ms tick through the MIDI output, shows the progress, and closes itself when the last
// has gone. Stop, or closing it early, stops the rest.
#include <vector>

#include "core/ByteString.h"
#include "transfer/QueueSendWindow.h"

namespace patchora {

class SimpleSendWindow : public QueueSendWindow {
  Q_OBJECT
 public:
  SimpleSendWindow(const std::vector<ByteString>& messages, Scheduler& clock, MessageOutput& out,
                   QWidget* parent = nullptr);
  void Start();
};

}  // namespace patchora
