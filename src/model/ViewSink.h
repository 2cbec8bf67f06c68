#pragma once
// What the receiver reports about a running transfer: progress, status line, end and beep.
// The GUI forwards each call to the receive window; the command line prints progress. Views
// learn about stored blocks from the editing model's change notices, not from here. Every
// call has a default that does nothing, so a sink implements only what it shows.
#include <string>

namespace patchora {

class ViewSink {
 public:
  virtual ~ViewSink() = default;
  // Receive window: progress value and maximum, and the status line.
  virtual void ReceiveProgress(int /*value*/, int /*maximum*/) {}
  virtual void ReceiveStatus(const std::string& /*text*/) {}
  // A receive chain finished: the cancel button's caption becomes "Exit".
  virtual void ReceiveEnded() {}
  virtual void Beep() {}
};

}  // namespace patchora
