#include "QuillTest.h"
#include "SyncSettingsScreen.h"

#include "common/QNButton.h"
#include "common/QNSwitch.h"
#include "store/FileChangeNotification.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
using Editor = SyncSettingsScreen;

QVariantMap request(const QString &path, const QString &method) {
  return {{kFilePath, path}, {kFileMethod, method}};
}
} // namespace

// The notebook settings panel's "SYNC" switch through the editor's scene. The
// sync manager is one for the run, made the first time sync is asked for
// while "Sync" is on: the test with sync off runs first.
class SyncSettingsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  // With "Sync" off no manager is made: the panel keeps its size and has no
  // switch, and DONE queues nothing.
  void syncOffShowsNoSwitch() {
    Editor e({{QStringLiteral("Sync"), false},
              {QStringLiteral("SyncDrive"), QStringLiteral("SkyDrive")},
              {QStringLiteral("SyncAddress"), QStringLiteral("http://127.0.0.1:1/")}});
    SetupController *panel = e.openSettings();
    QVERIFY(panel);
    QVERIFY(!panel->syncSwitch());
    QCOMPARE(panel->boundingRect().size(), SetupController::kSize);
    e.close(panel, true);
    QVERIFY(!QuillSyncManager::sharedQuillSyncManager());
    QVERIFY(!QFile::exists(QuillSyncManager::syncInfoPath()));
  }

  // With "Sync" on (a SkyDrive drive on a closed local port and no token:
  // nothing leaves the machine), the switch shows whether the notebook is
  // managed; DONE with it on queues the whole notebook (the cloud copy
  // deleted first), CANCEL keeps the old choice, DONE with it off gives the
  // notebook up.
  void switchManagesTheNotebook() {
    Editor e({{QStringLiteral("Sync"), true},
              {QStringLiteral("SyncDrive"), QStringLiteral("SkyDrive")},
              {QStringLiteral("SyncAddress"), QStringLiteral("http://127.0.0.1:1/")}});
    const QString home = e.book->homePath();
    QVERIFY(e.putPageFile({}));

    // Making the manager reads the drive's secret: tests run without a keychain.
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    SetupController *panel = e.openSettings();
    QVERIFY(panel);
    QVERIFY(panel->syncSwitch());
    QVERIFY(panel->syncSwitch()->isVisible());
    QCOMPARE(panel->syncSwitch()->state(), 0);
    QCOMPARE(panel->boundingRect().height(), SetupController::kSize.height() + 45);
    QCOMPARE(panel->scenePos() + panel->boundingRect().center(), QPointF(384, 512));
    // The buttons sit below the switch, inside the panel.
    QVERIFY(panel->doneButton()->y() > panel->syncSwitch()->y() + 27);
    QVERIFY(panel->boundingRect().contains(
        panel->doneButton()->mapRectToParent(panel->doneButton()->boundingRect())));
    e.tap(panel->syncSwitch());
    QCOMPARE(panel->syncSwitch()->state(), 1);
    QuillTest::keepSnapshot(e.render(), QStringLiteral("editor-settings-sync"));
    // Nothing is taken up before DONE.
    QVERIFY(!QuillSyncManager::sharedQuillSyncManager()->isMangagedBook(e.book->identifier()));
    e.close(panel, true);

    QuillSyncManager *sync = QuillSyncManager::sharedQuillSyncManager();
    QVERIFY(sync);
    QVERIFY(sync->isMangagedBook(e.book->identifier()));
    const QVariantList queued = e.storedQueue();
    QVERIFY(!queued.isEmpty());
    QCOMPARE(queued.first().toMap(), request(home, kFileMethodDelete));
    QVERIFY(queued.contains(request(home + QStringLiteral("/page.json"), kFileMethodAdd)));

    // Reopened, the panel shows the notebook managed; switched off and
    // cancelled, it stays managed.
    panel = e.openSettings();
    QVERIFY(panel);
    QCOMPARE(panel->syncSwitch()->state(), 1);
    e.tap(panel->syncSwitch());
    QCOMPARE(panel->syncSwitch()->state(), 0);
    e.close(panel, false);
    QVERIFY(sync->isMangagedBook(e.book->identifier()));
    QVERIFY(e.storedAsManaged());

    panel = e.openSettings();
    QVERIFY(panel);
    QCOMPARE(panel->syncSwitch()->state(), 1);
    e.tap(panel->syncSwitch());
    e.close(panel, true);
    QVERIFY(!sync->isMangagedBook(e.book->identifier()));
    QVERIFY(QFile::exists(QuillSyncManager::syncInfoPath()));
    QVERIFY(!e.storedAsManaged());
  }
};

QUILL_TEST(SyncSettingsTest)
#include "SyncSettingsTest.moc"
