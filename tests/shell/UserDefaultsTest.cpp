#include "QuillTest.h"

#include "shell/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/mount.h>

// Preferences that cannot be written: the values stay in memory, the failure
// is logged and reported, the file on disk stays as it was, and the next
// synchronize once the way is clear stores them.
class UserDefaultsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void unwritablePreferencesAreKeptForLater_data() {
    QTest::addColumn<bool>("fullDisk"); // else a folder stands where the file goes
    QTest::newRow("a folder in the way") << false;
    QTest::newRow("disk full") << true;
  }
  void unwritablePreferencesAreKeptForLater() {
    QFETCH(bool, fullDisk);
    QTemporaryDir dir;
    const QByteArray mountPoint = dir.path().toLocal8Bit();
    if (fullDisk && ::mount("quill-test", mountPoint.constData(), "tmpfs", 0, "size=16k") != 0)
      QSKIP("this process cannot mount a small file system");
    const auto unmount = qScopeGuard([&] {
      if (fullDisk)
        ::umount2(mountPoint.constData(), MNT_DETACH);
    });
    const QString path = dir.path() + "/Quill.ini";
    {
      UserDefaults defaults(path);
      defaults.setBool("appInited", true);
      QVERIFY(defaults.synchronize());
    }
    const QString blocker = fullDisk ? dir.path() + "/filler" : path;
    if (fullDisk) {
      QFile filler(blocker);
      QVERIFY(filler.open(QIODevice::WriteOnly));
      const QByteArray block(1024, 'f');
      while (filler.write(block) == block.size() && filler.flush()) {
      }
    }
    const QByteArray before = [&] {
      QFile file(path);
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    {
      UserDefaults defaults(path);
      if (!fullDisk) {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path + "/blocked"));
      }
      defaults.setFloat("lastUpdateDate", 1234.5f);
      QuillTest::expectLogLine("defaults: write", path);
      QVERIFY(!defaults.synchronize());
      QCOMPARE(defaults.floatForKey("lastUpdateDate"), 1234.5f);
      if (fullDisk) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
      }
      // Room again.
      if (fullDisk)
        QVERIFY(QFile::remove(blocker));
      else
        QVERIFY(QDir(path).removeRecursively());
      QVERIFY(defaults.synchronize());
    }
    UserDefaults reread(path);
    QCOMPARE(reread.floatForKey("lastUpdateDate"), 1234.5f);
    // The folder put in the file's place took the old file away, as another
    // writer could; a full disk leaves it.
    QCOMPARE(reread.boolForKey("appInited"), fullDisk);
  }
};

QUILL_TEST(UserDefaultsTest)
#include "UserDefaultsTest.moc"
