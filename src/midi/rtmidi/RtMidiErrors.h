#pragma once
// Collects the errors RtMidi reports through its error callback, so that a failed call can
// be told from a good one without RtMidi throwing or printing.
#include <rtmidi/RtMidi.h>

#include <mutex>
#include <string>

namespace patchora {

class ErrorRecord {
 public:
  static void Callback(RtMidiError::Type /*type*/, const std::string& text, void* userData) {
    static_cast<ErrorRecord*>(userData)->Record(text);
  }
  void Record(const std::string& text) {
    std::lock_guard lock(m_mutex);
    if (!m_failed) {
      m_failed = true;
      m_text = text;
    }
  }
  void Clear() {
    std::lock_guard lock(m_mutex);
    m_failed = false;
    m_text.clear();
  }
  // The first error since the last Clear or Take, if any; clears it.
  bool Take(std::string& text) {
    std::lock_guard lock(m_mutex);
    if (!m_failed) {
      return false;
    }
    text = m_text;
    m_failed = false;
    m_text.clear();
    return true;
  }

 private:
  std::mutex m_mutex;
  bool m_failed = false;
  std::string m_text;
};

}  // namespace patchora
