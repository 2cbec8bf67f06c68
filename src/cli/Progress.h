#pragma once
// What the command line shows while it receives or sends: a bar redrawn in place on a
// terminal, plain lines at every tenth of the way otherwise (logs, pipes).
#include <ostream>
#include <string>

#include "midi/ViewSink.h"

namespace patchora::cli {

class Progress : public ViewSink {
 public:
  Progress(std::ostream& out, bool terminal) : m_out(out), m_terminal(terminal) {}

  // Starts a new task with a label ("Receiving Tone User Bank").
  void Begin(const std::string& label, int maximum);
  void Step(int value);
  // Ends the line of the bar (a terminal) so that what follows starts on its own line.
  void Finish();

  void ReceiveProgress(int value, int maximum) override;
  void ReceiveStatus(const std::string& text) override { m_status = text; }

  const std::string& LastStatus() const { return m_status; }
  int Value() const { return m_value; }
  int Maximum() const { return m_maximum; }

 private:
  void Draw();

  std::ostream& m_out;
  const bool m_terminal;
  std::string m_label;
  std::string m_status;
  int m_value = 0;
  int m_maximum = 0;
  int m_lastTenth = -1;
  bool m_open = false;
};

}  // namespace patchora::cli
