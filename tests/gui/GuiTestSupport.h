#pragma once
// Helpers of the offscreen frame tests: a recording MIDI output and a catcher that reads and
// closes the program's message windows, which the tests cannot click.
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "dialogs/MessageWindow.h"
#include "core/BlockSizes.h"
#include "core/MessageOutput.h"
#include "core/SysexCodec.h"

namespace patchora::test {

// Lets queued events run (posted MIDI arrivals, the simulated instrument's answers, repaints,
// timers that open menus) one pass of the event loop at a time until `done` holds, for at most
// `limit`; returns whether it holds.
inline bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  const QDeadlineTimer deadline(limit);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents();
  return done();
}

// Ends the event loop's turn: the views draw the model's changes of a turn once, on the next.
inline void NextTurn() { QCoreApplication::processEvents(); }

// What the theme gives a widget as it is drawn now: the text and background colours and the
// boldness its style sheet roles set (read from the polished widget, not from its properties).
inline QColor ShownText(QWidget* widget) {
  widget->ensurePolished();
  return widget->palette().color(widget->foregroundRole());
}
inline QColor ShownBackground(QWidget* widget) {
  widget->ensurePolished();
  return widget->palette().color(widget->backgroundRole());
}
inline bool ShownBold(QWidget* widget) {
  widget->ensurePolished();
  return widget->font().bold();
}

class RecordingOutput : public MessageOutput {
 public:
  void SendShortMessage(std::uint8_t s, std::uint8_t d1, std::uint8_t d2) override { shorts.push_back({s, d1, d2}); }
  void SendSysexBytes(const ByteString& bytes) override {
    for (auto& m : SplitSysex(bytes)) sysex.push_back(m);
  }
  // The DT1 messages sent, as (address, data) pairs.
  std::vector<std::pair<SysexAddress, ByteString>> DataSets() const {
    std::vector<std::pair<SysexAddress, ByteString>> out;
    for (const auto& m : sysex) {
      if (m.size() < kDt1Overhead + 1 || m[5] != kCommandDt1) continue;
      out.push_back({{m[6], m[7], m[8], m[9]}, ByteString(m.begin() + 10, m.end() - 2)});
    }
    return out;
  }
  std::vector<std::array<std::uint8_t, 3>> shorts;
  std::vector<ByteString> sysex;
};

// Keeps each string as it was handed to the output, without splitting it into messages.
class StringOutput : public MessageOutput {
 public:
  void SendShortMessage(std::uint8_t, std::uint8_t, std::uint8_t) override {}
  void SendSysexBytes(const ByteString& bytes) override { strings.push_back(bytes); }
  std::vector<ByteString> strings;
};

// Passes every message on to the next output (the program's port) and keeps a copy.
class TeeOutput : public MessageOutput {
 public:
  void SendShortMessage(std::uint8_t s, std::uint8_t d1, std::uint8_t d2) override {
    copy.SendShortMessage(s, d1, d2);
    if (next) next->SendShortMessage(s, d1, d2);
  }
  void SendSysexBytes(const ByteString& bytes) override {
    copy.SendSysexBytes(bytes);
    if (next) next->SendSysexBytes(bytes);
  }
  MessageOutput* next = nullptr;
  RecordingOutput copy;
};

// Closes every message window that opens (modal ones included) and keeps its text.
class MessageCatcher : public QObject {
 public:
  MessageCatcher() {
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* message = qobject_cast<MessageWindow*>(w);
        if (message && message->isVisible()) {
          texts << message->text();
          message->accept();
        }
      }
    });
    m_timer.start();
  }
  QStringList texts;

 private:
  QTimer m_timer;
};

}  // namespace patchora::test
