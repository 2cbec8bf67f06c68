#pragma once
// What the command line shows while it receives or sends: a bar with the current status text
// redrawn in place on a terminal; plain lines at every tenth of the way otherwise (logs,
// pipes), and the last status text when the task ends. The texts are the ones the receiver
// and the transfer sessions report.
#include <ostream>
#include <string>

namespace patchora::cli {

class Progress {
 public:
  Progress(std::ostream& out, bool terminal) : m_out(out), m_terminal(terminal) {}

  // Starts a new task with a label ("Tone User Bank").
  void Begin(const std::string& label);
  void Update(int value, int maximum);
  void Status(const std::string& text);
  // Ends the task: a terminal gets its line ended, a log the last status it has not seen.
  void Finish();

  const std::string& LastStatus() const { return m_status; }

 private:
  void Draw();
  void PrintLine();

  std::ostream& m_out;
  const bool m_terminal;
  std::string m_label;
  std::string m_status;
  std::string m_printedStatus;
  int m_value = 0;
  int m_maximum = 0;
  int m_lastTenth = -1;
  bool m_pending = false;  // a line is due
  bool m_open = false;
};

}  // namespace patchora::cli
