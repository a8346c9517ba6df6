#include "QuillTest.h"

#include "common/FolderPaths.h"
#include "common/PropertyList.h"
#include "shell/ShellFolders.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"
#include "store/PageRecovery.h"
#include "store/StoredDictionary.h"
#include "store/WidgetData.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {
// Kills a run of the test makes; QUILL_HARD_KILLS asks for more.
int killCount() {
  const int asked = qEnvironmentVariableIntValue("QUILL_HARD_KILLS");
  return asked > 0 ? asked : 15;
}

bool isCatalogue(const QString &path) {
  const QString name = QFileInfo(path).fileName();
  return name == QLatin1String("NoteBooks.plist") || name == QLatin1String("info.plist");
}

// What the self-driving program reported, read line by line as it comes.
// What was stored holds across runs; the rest is about the current run.
struct DriveLog {
  QHash<QString, QByteArray> stored; // page file -> digest of its bytes
  bool insideSave = false;
  QString pendingPath;      // the page file of the save under way ("-": none)
  QByteArray pendingDigest; // its new bytes' digest ("-": not known)
  QStringList openWrites;   // atomic writes begun and not ended
  int saves = 0, failedSaves = 0, failedWrites = 0, catalogueWritesBegun = 0;
  QElapsedTimer saveClock;
  qint64 longestSaveMs = 0;
  QByteArray pending; // a line not yet whole
  QByteArray tail;    // the end of what the run printed, to show on a failure

  void beginRun() {
    insideSave = false;
    openWrites.clear();
    saves = failedSaves = failedWrites = catalogueWritesBegun = 0;
    pending.clear();
    tail.clear();
  }
  void read(const QByteArray &output) {
    tail = (tail + output).right(3000);
    pending += output;
    const qsizetype end = pending.lastIndexOf('\n');
    if (end < 0)
      return;
    const QList<QByteArray> lines = pending.left(end).split('\n');
    pending.remove(0, end + 1);
    for (const QByteArray &line : lines)
      readLine(line);
  }
  void readLine(const QByteArray &line) {
    const QList<QByteArray> words = line.split(' ');
    if (words.size() == 6 && line.startsWith("drive: save end ")) {
      insideSave = false;
      ++saves;
      failedSaves += words[3] != "1";
      longestSaveMs = std::max(longestSaveMs, saveClock.elapsed());
      if (words[4] != "-")
        stored.insert(QFile::decodeName(words[4]), words[5]);
    } else if (words.size() == 5 && line.startsWith("drive: save begin ")) {
      insideSave = true;
      saveClock.start();
      pendingPath = QFile::decodeName(words[3]);
      pendingDigest = words[4];
    } else if (words.size() == 4 && line.startsWith("drive: write begin ")) {
      openWrites.append(QFile::decodeName(words[3]));
      catalogueWritesBegun += isCatalogue(openWrites.last());
    } else if (words.size() == 5 && line.startsWith("drive: write end ")) {
      openWrites.removeOne(QFile::decodeName(words[4]));
      failedWrites += words[3] != "1";
    }
  }
  bool insideCatalogueWrite() const {
    return std::any_of(openWrites.begin(), openWrites.end(), isCatalogue);
  }
  // A page file must hold what was last stored, or, when the kill cut its
  // save short, what that save wrote.
  bool allows(const QString &path, const QByteArray &digest) const {
    if (insideSave && path == pendingPath && (pendingDigest == "-" || pendingDigest == digest))
      return true;
    return stored.value(path) == digest;
  }
};

// When a run is killed: at a random moment of it (start-up included), a
// moment into a page save, or as a catalogue write begins.
enum class KillAt { AnyMoment, InPageSave, InCatalogueWrite };

QByteArray fileDigest(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly)
             ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex()
             : QByteArray();
}

// Why the file at path is not whole, judged by what it is; empty when it is.
QString fault(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QStringLiteral("cannot be opened");
  const QByteArray bytes = file.readAll();
  if (bytes.isEmpty())
    return QStringLiteral("empty");
  const QString name = QFileInfo(path).fileName().remove(QStringLiteral(".staged"));
  if (name.endsWith(QLatin1String(".plist")))
    return PropertyList::fromData(bytes).typeId() == QMetaType::QVariantMap
               ? QString()
               : QStringLiteral("no property list");
  if (name.endsWith(QLatin1String(".json")))
    return QJsonDocument::fromJson(bytes).isObject() ? QString() : QStringLiteral("no JSON object");
  if (name.endsWith(QLatin1String(".journal"))) // appended to: only its end may be cut short
    return bytes.startsWith("QUILLJNL\x01") && bytes.size() >= 17
               ? QString()
               : QStringLiteral("no journal header");
  if (name.endsWith(QLatin1String(".journaled")))
    return bytes.endsWith('\n') && bytes.trimmed().toULongLong() > 0
               ? QString()
               : QStringLiteral("not a journal generation");
  if (name.endsWith(QLatin1String(".commit")))
    return bytes == "staged\n" ? QString() : QStringLiteral("not a commit marker");
  if (name.endsWith(QLatin1String(".jsonl"))) {
    // An append-only log: only its last line may be cut short.
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i + 2 < lines.size(); ++i) {
      if (!QJsonDocument::fromJson(lines[i]).isObject())
        return QStringLiteral("a broken line before the last");
    }
    return {};
  }
  if (name.endsWith(QLatin1String(".ini"))) {
    QSettings settings(path, QSettings::IniFormat);
    return settings.status() == QSettings::NoError ? QString() : QStringLiteral("no settings");
  }
  if (path.contains(QLatin1String("/src/"))) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    if (!reader.canRead())
      return {}; // a widget's own file, checked through its page
    return reader.read().isNull() ? QStringLiteral("a broken picture") : QString();
  }
  return {};
}

// The checks a restart relies on, on the files as the kill left them.
QStringList brokenFiles(const QString &home) {
  QStringList broken;
  QDirIterator files(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    if (path.endsWith(QLatin1String(".lock")))
      continue; // the home lock, left by the killed run, taken over by the next
    if (const QString why = fault(path); !why.isEmpty())
      broken.append(path + QStringLiteral(": ") + why);
  }
  return broken;
}
} // namespace

// The real program killed with SIGKILL at random moments while it draws,
// types, turns pages and saves: after each kill every file is whole (none
// empty, each parses as what it is), the next start opens every notebook and
// page, no notebook or page is gone, and every page holds what it last stored
// (or what the save the kill cut short wrote).
class HardKillTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void killsAtRandomMomentsLoseNothing() {
    QTemporaryDir dir;
    const QString home = dir.path() + QStringLiteral("/home");
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("hard kills: seed %u", seed);
    QRandomGenerator random(seed);
    const int kills = killCount();
    int insideSave = 0, insideCatalogue = 0, insideWrite = 0, losses = 0;
    Shelf shelf;
    DriveLog log;
    for (int run = 0; run < kills; ++run) {
      const KillAt when = KillAt(run % 3);
      QProcess quill;
      quill.setReadChannel(QProcess::StandardError);
      quill.start(QUILL_APP_PATH, {"--home", home, "--notebook", "1", "--self-drive",
                                   QString::number(random.generate())});
      QVERIFY2(quill.waitForStarted(10000), qPrintable(quill.errorString()));
      log.beginRun();
      const auto readUntil = [&](const QDeadlineTimer &deadline, const auto &done) {
        while (!done() && !deadline.hasExpired() && quill.state() == QProcess::Running) {
          quill.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
          log.read(quill.readAllStandardError());
        }
        return done();
      };
      const auto never = [] { return false; };
      if (when == KillAt::InPageSave) {
        // The first or second save, a moment as long as a save into it.
        const int nth = 1 + int(random.bounded(2));
        QVERIFY2(
            readUntil(QDeadlineTimer(30000), [&] { return log.saves + log.insideSave >= nth; }),
            log.tail.constData());
        const qint64 within = std::max<qint64>(log.longestSaveMs, 100);
        readUntil(QDeadlineTimer(random.bounded(within)), never);
      } else if (when == KillAt::InCatalogueWrite) {
        QVERIFY2(readUntil(QDeadlineTimer(30000), [&] { return log.catalogueWritesBegun > 0; }),
                 log.tail.constData());
      } else {
        readUntil(QDeadlineTimer(int(random.bounded(2500))), never);
      }
      QVERIFY2(quill.state() == QProcess::Running, log.tail.constData());
      ::kill(pid_t(quill.processId()), SIGKILL);
      QVERIFY(quill.waitForFinished(10000));
      log.read(quill.readAllStandardError() + '\n');
      insideSave += log.insideSave;
      insideCatalogue += log.insideCatalogueWrite();
      insideWrite += !log.openWrites.isEmpty();
      QCOMPARE(log.failedSaves, 0);
      QCOMPARE(log.failedWrites, 0);

      const QStringList broken = brokenFiles(home);
      QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
      QVERIFY(prepareHomeFolder(home));
      losses += lostPages(log, shelf);
    }
    qInfo("hard kills: %d runs, %d inside a page save, %d inside a catalogue write, %d inside "
          "some write, %d pages lost",
          kills, insideSave, insideCatalogue, insideWrite, losses);
    QCOMPARE(losses, 0);
  }

private:
  // What the shelf held after the last kill: notebook -> its page count. The
  // program only adds notebooks' pages, so none may go.
  using Shelf = QHash<QString, int>;

  // Opens the home as the next start does: every notebook, every page with
  // its sketch, thumbnail and widget files, and the journals replayed. Returns what was lost; any
  // unreadable file fails the test through its log line.
  static int lostPages(DriveLog &log, Shelf &shelf) {
    NoteBookManager &manager = NoteBookManager::sharedNoteBookManager();
    manager.initData();
    int losses = 0;
    Shelf now;
    QSet<QString> listed;
    for (const NoteBookPtr &book : manager.allBook()) {
      now.insert(book->identifier(), book->pageCount());
      for (int index = 0; index < book->pageCount(); ++index) {
        const std::unique_ptr<NotePage> page = book->pageAtIndex(index);
        page->sketchImage();
        page->pageThumb();
        for (const WidgetDataPtr &widget : page->widgets()) {
          for (const QString &name : widget->resourceFileNames()) {
            const QFileInfo file(book->resourcePath() + QLatin1Char('/') + name);
            if (!file.exists() || file.size() == 0) {
              qInfo("lost: %s of page %s", qPrintable(name), qPrintable(page->identifier()));
              ++losses;
            }
          }
        }
        listed.insert(page->dataPath());
      }
    }
    for (auto before = shelf.cbegin(); before != shelf.cend(); ++before) {
      if (now.value(before.key(), -1) < before.value()) {
        qInfo("lost: pages of notebook %s (%d, were %d)", qPrintable(before.key()),
              now.value(before.key(), -1), before.value());
        ++losses;
      }
    }
    shelf = now;
    for (auto page = log.stored.begin(); page != log.stored.end(); ++page) {
      const QByteArray digest = fileDigest(page.key());
      if (!listed.contains(page.key()) || !log.allows(page.key(), digest)) {
        qInfo("lost: the stored page %s", qPrintable(page.key()));
        ++losses;
      }
    }
    // The next start replays what the journals hold onto their pages first.
    PageRecovery::recoverAll();
    for (auto page = log.stored.begin(); page != log.stored.end(); ++page)
      page.value() = fileDigest(page.key()); // what the next run starts from
    if (log.insideSave && log.pendingPath != QLatin1String("-") &&
        !log.stored.contains(log.pendingPath) && listed.contains(log.pendingPath))
      log.stored.insert(log.pendingPath, fileDigest(log.pendingPath));
    return losses;
  }
};

QUILL_TEST(HardKillTest)
#include "HardKillTest.moc"
