#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (a logout or shutdown, Ctrl+C in a terminal, a
// closed terminal) end the program the way closing its window does, so the
// open page is saved instead of being left to its journal. The handler only
// writes the signal's number to a socket pair; the notifier reads it on the
// main thread and emits received. One instance at a time; its end restores
// the default handlers.
class TerminationSignals : public QObject {
  Q_OBJECT
public:
  explicit TerminationSignals(QObject *parent = nullptr);
  ~TerminationSignals() override;

Q_SIGNALS:
  void received(int signal);

private:
  void readSignal();

  QSocketNotifier *m_notifier = nullptr;
};
