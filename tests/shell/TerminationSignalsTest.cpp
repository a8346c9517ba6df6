#include "QuillTest.h"

#include "shell/TerminationSignals.h"

#include <QSignalSpy>
#include <QTest>
#include <csignal>

// A termination signal sent to the program reaches the main thread as received, and leaves the
// program running to quit in its own time; once the watcher is gone the default action is back.
class TerminationSignalsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void aSignalReachesTheMainThread_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
  }
  void aSignalReachesTheMainThread() {
    QFETCH(int, signal);
    {
      TerminationSignals watcher;
      QSignalSpy received(&watcher, &TerminationSignals::received);
      QCOMPARE(::raise(signal), 0);
      // Twice: each one is told, none is lost.
      QCOMPARE(::raise(signal), 0);
      QTRY_COMPARE(received.count(), 2);
      QCOMPARE(received.at(0).at(0).toInt(), signal);
      QCOMPARE(received.at(1).at(0).toInt(), signal);
    }
    struct sigaction now = {};
    QCOMPARE(::sigaction(signal, nullptr, &now), 0);
    QVERIFY(now.sa_handler == SIG_DFL);
  }
};

QUILL_TEST(TerminationSignalsTest)
#include "TerminationSignalsTest.moc"
