#include "app/TerminationSignal.h"

#include <QSocketNotifier>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#define PATCHORA_HAVE_SIGTERM_PIPE 1
#endif

namespace patchora {

#ifdef PATCHORA_HAVE_SIGTERM_PIPE
namespace {

// The pipe's ends: [0] written by the handler, [1] read on the window thread. The handler
// touches nothing else (write is async-signal-safe; errno is kept for the code it interrupted).
int g_pipe[2] = {-1, -1};
struct sigaction g_previous {};

extern "C" void OnTerminationSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const auto written = ::write(g_pipe[0], &byte, 1);
  errno = saved;
}

}  // namespace
#endif

TerminationSignal::TerminationSignal(QObject* parent) : QObject(parent) {
#ifdef PATCHORA_HAVE_SIGTERM_PIPE
  if (g_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0) return;
  for (int fd : g_pipe) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);  // a flood of signals never blocks the handler
  }
  m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, [this] { Drain(); });
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  m_installed = ::sigaction(SIGTERM, &action, &g_previous) == 0;
#endif
}

TerminationSignal::~TerminationSignal() {
#ifdef PATCHORA_HAVE_SIGTERM_PIPE
  if (m_notifier == nullptr) return;  // another one holds the pipe
  if (m_installed) ::sigaction(SIGTERM, &g_previous, nullptr);
  delete m_notifier;
  {
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
  }
#endif
}

void TerminationSignal::Drain() {
#ifdef PATCHORA_HAVE_SIGTERM_PIPE
  char bytes[16];
  bool any = false;
  while (::read(g_pipe[1], bytes, sizeof bytes) > 0) any = true;
  if (any) emit received();
#endif
}

}  // namespace patchora
