/*
 * Keeps one task's label, value, maximum and status text, and shows them either as a bar redrawn
 * in place or, off a terminal, as printed lines. Begin closes any earlier task and resets the
 * state, Update and Status feed it, and Finish closes it. Off a terminal, reaching a new tenth
 * only marks a line as pending, so the step and the status that follows it are printed together.
 */
#include "cli/Progress.h"

#include <algorithm>

namespace patchora::cli {

namespace {
constexpr int kBarWidth = 30;
constexpr int kTenths = 10;
constexpr const char* kClearToLineEnd = "\x1b[K";
}  // namespace

void Progress::Begin(const std::string& label) {
  // Finishing first prints whatever the previous task still owed, before its label is replaced.
  Finish();
  m_label = label;
  m_status.clear();
  m_printedStatus.clear();
  m_value = 0;
  m_maximum = 0;
  m_lastTenth = -1;
  m_pending = false;
  m_open = true;
}

void Progress::Update(int value, int maximum) {
  if (m_pending) PrintLine();  // a step that brought no status text of its own
  m_maximum = std::max(maximum, 0);
  // A negative maximum counts as 0, which clamps the value to 0. Update(12, 10) shows 10/10.
  m_value = std::clamp(value, 0, m_maximum);
  if (!m_open) return;
  if (m_terminal) {
    Draw();
    return;
  }
  if (m_maximum == 0) return;  // the size of the task is not known yet
  // With value 37 of maximum 120, 370 / 120 gives tenth 3, and the next line is due only when the
  // tenth becomes 4.
  const int tenth = m_value * kTenths / m_maximum;
  if (tenth == m_lastTenth) return;
  m_lastTenth = tenth;
  m_pending = true;  // printed with the status text that follows the step
}

void Progress::Status(const std::string& text) {
  m_status = text;
  if (!m_open) return;
  if (m_terminal) Draw();
  else if (m_pending) PrintLine();
}

void Progress::Finish() {
  if (!m_open) return;
  if (m_terminal) m_out << '\n' << std::flush;
  else if (m_pending || m_status != m_printedStatus) PrintLine();
  m_open = false;
}

void Progress::Draw() {
  // The max with 1 avoids dividing by zero while the size is unknown. Value 5 of 20 fills 150 / 20
  // = 7 of the 30 cells.
  const int filled = m_value * kBarWidth / std::max(m_maximum, 1);
  m_out << '\r' << m_label << " [" << std::string(static_cast<std::size_t>(filled), '#')
        << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] " << m_value << '/' << m_maximum;
  if (!m_status.empty()) m_out << "  " << m_status;
  m_out << kClearToLineEnd << std::flush;
}

void Progress::PrintLine() {
  m_out << m_label << ": " << m_value << '/' << m_maximum;
  if (!m_status.empty()) m_out << "  " << m_status;
  m_out << '\n';
  // Remembered so that Finish does not print a status again that a line already showed.
  m_printedStatus = m_status;
  m_pending = false;
}

}  // namespace patchora::cli
