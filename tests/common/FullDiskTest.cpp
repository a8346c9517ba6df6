#include "QuillTest.h"

#include "common/AtomicFile.h"
#include "common/UsageAnalytics.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <sys/mount.h>

namespace {
QByteArray contents(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A file system of 64 KiB of its own, where a disk can really fill up; tests
// skip where this process may not mount one.
struct SmallDisk {
  SmallDisk() {
    mounted =
        ::mount("quill-test", dir.path().toLocal8Bit().constData(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallDisk() {
    if (mounted)
      ::umount2(dir.path().toLocal8Bit().constData(), MNT_DETACH);
  }
  QString path(const QString &name) const { return dir.path() + "/" + name; }
  // Takes up all the room left.
  void fill() {
    QFile filler(path("filler"));
    if (!filler.open(QIODevice::WriteOnly))
      return;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
  }
  void makeRoom() { QFile::remove(path("filler")); }

  QTemporaryDir dir;
  bool mounted = false;
};
} // namespace

// Writes into a file system that is really full: the old file stays whole,
// nothing is left behind, and the same write succeeds once there is room.
class FullDiskTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void atomicWriteKeepsTheOldFile() {
    SmallDisk disk;
    if (!disk.mounted)
      QSKIP("this process cannot mount a small file system");
    const QString path = disk.path("page.json");
    QVERIFY(writeFileAtomically(path, "old"));
    disk.fill();
    const QByteArray page(16 * 1024, 'n');
    QuillTest::expectLogLine("write", "No space left on device");
    QVERIFY(!writeFileAtomically(path, page));
    QCOMPARE(contents(path), QByteArray("old"));
    QCOMPARE(QDir(disk.dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"filler", "page.json"}));
    disk.makeRoom();
    QVERIFY(writeFileAtomically(path, page));
    QCOMPARE(contents(path), page);
  }

  // The usage log gains whole lines only: a line that does not fit is taken
  // back, so the next one starts on a line of its own.
  void usageLogKeepsWholeLines() {
    SmallDisk disk;
    if (!disk.mounted)
      QSKIP("this process cannot mount a small file system");
    UsageAnalytics &log = UsageAnalytics::shared();
    log.setLogFile(disk.path("analytics.jsonl"));
    log.event("before");
    disk.fill();
    QuillTest::expectLogLine("analytics: write", "bytes written");
    log.event(QString(8192, 'x'));
    disk.makeRoom();
    log.event("after");
    log.setLogFile(QString());
    QStringList names;
    const QList<QByteArray> lines = contents(disk.path("analytics.jsonl")).split('\n');
    for (const QByteArray &line : lines) {
      if (line.isEmpty())
        continue;
      const QJsonDocument record = QJsonDocument::fromJson(line);
      QVERIFY2(record.isObject(), line.constData());
      names.append(record.object().value("name").toString());
    }
    QCOMPARE(names, (QStringList{"before", "after"}));
  }
};

QUILL_TEST(FullDiskTest)
#include "FullDiskTest.moc"
