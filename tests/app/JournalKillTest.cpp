#include "QuillTest.h"

#include "shell/ShellFolders.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {
// Strokes finished this long before the kill must be on disk.
constexpr qint64 kFlushMs = 500;
constexpr qint64 kMarginMs = 200;

struct Stroke {
  QString pageFile;
  QPointF from, to;
  qint64 seenAt = 0;  // ms into the run
  bool saved = false; // a save of its page began after it
};

// The strokes the self-driving program reported and the saves that took them.
struct StrokeLog {
  QList<Stroke> strokes;
  QByteArray pending;
  QByteArray tail;
  void read(const QByteArray &output, qint64 now) {
    tail = (tail + output).right(3000);
    pending += output;
    const qsizetype end = pending.lastIndexOf('\n');
    if (end < 0)
      return;
    const QList<QByteArray> lines = pending.left(end).split('\n');
    pending.remove(0, end + 1);
    for (const QByteArray &line : lines) {
      const QList<QByteArray> words = line.split(' ');
      if (words.size() == 7 && line.startsWith("drive: stroke ")) {
        strokes.append({QFile::decodeName(words[2]),
                        QPointF(words[3].toDouble(), words[4].toDouble()),
                        QPointF(words[5].toDouble(), words[6].toDouble()), now});
      } else if (words.size() >= 4 && line.startsWith("drive: save begin ")) {
        for (Stroke &stroke : strokes)
          stroke.saved = stroke.saved || stroke.pageFile == QFile::decodeName(words[3]);
      }
    }
  }
};

// Every page's stored sketch, by page file, as a start reads it.
QHash<QString, QImage> storedSketches() {
  NoteBookManager &manager = NoteBookManager::sharedNoteBookManager();
  manager.initData();
  QHash<QString, QImage> sketches;
  for (const NoteBookPtr &book : manager.allBook()) {
    for (int index = 0; index < book->pageCount(); ++index) {
      const std::unique_ptr<NotePage> page = book->pageAtIndex(index);
      sketches.insert(page->dataPath(), page->sketchImage());
    }
  }
  return sketches;
}

// The stroke's middle is inked on its page's stored sketch (at scale 2).
bool isOnItsPage(const QHash<QString, QImage> &sketches, const Stroke &stroke) {
  const QImage sketch = sketches.value(stroke.pageFile);
  const QPoint middle = ((stroke.from + stroke.to) / 2 * 2).toPoint();
  return !sketch.isNull() && qAlpha(sketch.pixel(middle)) > 0;
}

QString where(const Stroke &stroke) {
  const QPointF middle = (stroke.from + stroke.to) / 2;
  return QStringLiteral("%1,%2").arg(middle.x()).arg(middle.y());
}

QStringList journalsIn(const QString &home) {
  QStringList found;
  QDirIterator files(home, {"*.journal"}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext())
    found.append(files.next());
  return found;
}
} // namespace

// The real program killed (SIGKILL) while it draws, whatever it was doing:
// the next start replays the page journals, so that every stroke finished
// half a second before the kill is on its page, saved or not, and no journal
// is left behind. Terminated (SIGTERM), it saves as it quits.
class JournalKillTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void strokesSurviveAKill() {
    QTemporaryDir dir;
    const QString home = dir.path() + QStringLiteral("/home");
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("journal kills: seed %u", seed);
    QRandomGenerator random(seed);
    int unsavedChecked = 0, checked = 0;
    for (int run = 0; run < 5; ++run) {
      QProcess quill;
      quill.setReadChannel(QProcess::StandardError);
      quill.start(QUILL_APP_PATH, {"--home", home, "--notebook", "1", "--self-drive",
                                   QString::number(random.generate())});
      QVERIFY2(quill.waitForStarted(10000), qPrintable(quill.errorString()));
      QElapsedTimer clock;
      clock.start();
      StrokeLog log;
      const auto readUntil = [&](const QDeadlineTimer &deadline, const auto &done) {
        while (!done() && !deadline.hasExpired() && quill.state() == QProcess::Running) {
          quill.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
          log.read(quill.readAllStandardError(), clock.elapsed());
        }
        return done();
      };
      // Some strokes since the last save, then a kill at a random moment after.
      const int strokes = 2 + int(random.bounded(6));
      QVERIFY2(readUntil(QDeadlineTimer(60000),
                         [&] {
                           return std::count_if(log.strokes.cbegin(), log.strokes.cend(),
                                                [](const Stroke &s) { return !s.saved; }) >=
                                  strokes;
                         }),
               log.tail.constData());
      readUntil(QDeadlineTimer(kFlushMs + kMarginMs + random.bounded(800)), [] { return false; });
      QVERIFY2(quill.state() == QProcess::Running, log.tail.constData());
      const qint64 killedAt = clock.elapsed();
      ::kill(pid_t(quill.processId()), SIGKILL);
      QVERIFY(quill.waitForFinished(10000));

      // The next start: it recovers, shows the shelf and quits.
      QProcess next;
      next.start(QUILL_APP_PATH, {"--home", home, "--screenshot", dir.filePath("shelf.png")});
      QVERIFY(next.waitForFinished(60000));
      QVERIFY2(next.exitCode() == 0, next.readAllStandardError().constData());
      QCOMPARE(journalsIn(home), QStringList());

      QVERIFY(prepareHomeFolder(home));
      const QHash<QString, QImage> sketches = storedSketches();
      for (const Stroke &stroke : std::as_const(log.strokes)) {
        if (killedAt - stroke.seenAt < kFlushMs + kMarginMs)
          continue;
        QVERIFY2(isOnItsPage(sketches, stroke),
                 qPrintable(QStringLiteral("lost: the stroke at %1 on %2 (%3)")
                                .arg(where(stroke), stroke.pageFile,
                                     stroke.saved ? "saved" : "journal only")));
        ++checked;
        unsavedChecked += !stroke.saved;
      }
    }
    qInfo("journal kills: %d strokes checked, %d of them never saved", checked, unsavedChecked);
    QVERIFY(unsavedChecked > 0);
  }

  // SIGTERM (a logout or shutdown) is a quit, not a kill: the program ends normally and every
  // stroke it drew is on its stored page, with no start needed to replay a journal.
  void aTerminationSavesEveryStroke() {
    QTemporaryDir dir;
    const QString home = dir.path() + QStringLiteral("/home");
    QProcess quill;
    quill.setReadChannel(QProcess::StandardError);
    quill.start(QUILL_APP_PATH, {"--home", home, "--notebook", "1", "--self-drive", "7"});
    QVERIFY2(quill.waitForStarted(10000), qPrintable(quill.errorString()));
    StrokeLog log;
    QDeadlineTimer deadline(60000);
    const auto unsaved = [&] {
      return std::count_if(log.strokes.cbegin(), log.strokes.cend(),
                           [](const Stroke &s) { return !s.saved; });
    };
    while (unsaved() < 3 && !deadline.hasExpired() && quill.state() == QProcess::Running) {
      quill.waitForReadyRead(100);
      log.read(quill.readAllStandardError(), 0);
    }
    QVERIFY2(unsaved() >= 3, log.tail.constData());
    ::kill(pid_t(quill.processId()), SIGTERM);
    QVERIFY2(quill.waitForFinished(30000), log.tail.constData());
    log.read(quill.readAllStandardError(), 0);
    QCOMPARE(quill.exitStatus(), QProcess::NormalExit);
    QCOMPARE(quill.exitCode(), 0);

    QVERIFY(prepareHomeFolder(home));
    const QHash<QString, QImage> sketches = storedSketches();
    for (const Stroke &stroke : std::as_const(log.strokes)) {
      QVERIFY2(isOnItsPage(sketches, stroke),
               qPrintable(QStringLiteral("not saved: the stroke at %1 on %2")
                              .arg(where(stroke), stroke.pageFile)));
    }
  }
};

QUILL_TEST(JournalKillTest)
#include "JournalKillTest.moc"
