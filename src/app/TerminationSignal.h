#pragma once
// SIGTERM (a desktop logging out, a service manager stopping the program) ends the program as
// File > Exit does. The signal handler only writes one byte into a pipe; the pipe's reader,
// on the window thread, tells `received`.
#include <QObject>

class QSocketNotifier;

namespace patchora {

class TerminationSignal : public QObject {
  Q_OBJECT
 public:
  // Takes over SIGTERM for the process; only one may exist at a time.
  explicit TerminationSignal(QObject* parent = nullptr);
  ~TerminationSignal() override;
  TerminationSignal(const TerminationSignal&) = delete;
  TerminationSignal& operator=(const TerminationSignal&) = delete;

 signals:
  void received();

 private:
  void Drain();

  QSocketNotifier* m_notifier = nullptr;
  bool m_installed = false;
};

}  // namespace patchora
