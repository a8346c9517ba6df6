/*
 * Turns the three termination signals into a Qt signal on the main thread: the handler writes one
 * byte per signal into a non-blocking socket pair, and a socket notifier on the other end drains
 * it in readSignal.
 */
#include "TerminationSignals.h"

#include "common/DiagnosticLog.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};
// Written by the handler, read by the notifier: [0] is the handler's end.
int g_sockets[2] = {-1, -1};

void onSignal(int signal) {
  // write can change errno, which the interrupted code may be about to read.
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  // A full socket already holds a byte that will end the program.
  [[maybe_unused]] const ssize_t written = ::write(g_sockets[0], &number, 1);
  errno = saved;
}
} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent) {
  // When this fails no handlers are installed, and the signals keep their default action.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_sockets) != 0) {
    QUILL_LOG_ERROR("watch termination signals", "shell", errno, QStringLiteral("socketpair"));
    return;
  }
  m_notifier = new QSocketNotifier(g_sockets[1], QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
  struct sigaction action = {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : kSignals)
    ::sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
  if (!m_notifier)
    return;
  // Handlers go back to default before the sockets close, so no handler writes to a closed
  // descriptor.
  for (const int signal : kSignals)
    ::signal(signal, SIG_DFL);
  delete m_notifier;
  ::close(g_sockets[0]);
  ::close(g_sockets[1]);
  g_sockets[0] = g_sockets[1] = -1;
}

void TerminationSignals::readSignal() {
  unsigned char number = 0;
  // Reads until the non-blocking socket is empty, emitting once per byte, so signals arriving
  // together each emit.
  while (::read(g_sockets[1], &number, 1) == 1)
    Q_EMIT received(number);
}
