#include "cli/Progress.h"

#include <algorithm>

namespace patchora::cli {

namespace {
constexpr int kBarWidth = 30;
constexpr int kTenths = 10;
}  // namespace

void Progress::Begin(const std::string& label, int maximum) {
  Finish();
  m_label = label;
  m_maximum = maximum;
  m_value = 0;
  m_lastTenth = -1;
  m_open = true;
  Draw();
}

void Progress::Step(int value) {
  m_value = std::clamp(value, 0, std::max(m_maximum, 0));
  if (m_open) Draw();
}

void Progress::Finish() {
  if (m_open && m_terminal) m_out << '\n' << std::flush;
  m_open = false;
}

void Progress::ReceiveProgress(int value, int maximum) {
  if (maximum != m_maximum) m_maximum = maximum;
  Step(value);
}

void Progress::Draw() {
  const int maximum = std::max(m_maximum, 1);
  if (m_terminal) {
    const int filled = m_value * kBarWidth / maximum;
    m_out << '\r' << m_label << " [" << std::string(static_cast<std::size_t>(filled), '#')
          << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] " << m_value << '/'
          << m_maximum << std::flush;
    return;
  }
  const int tenth = m_value * kTenths / maximum;
  if (tenth == m_lastTenth) return;
  m_lastTenth = tenth;
  m_out << m_label << ": " << m_value << '/' << m_maximum << '\n';
}

}  // namespace patchora::cli
