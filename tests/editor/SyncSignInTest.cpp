#include "QuillTest.h"
#include "RcloneWebDav.h"
#include "SyncSettingsScreen.h"

#include "common/CredentialFile.h"
#include "common/Localization.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "common/QNSwitch.h"
#include "excerpt/LineField.h"
#include "sync/CloudDriveClient.h"
#include "sync/SyncDefaults.h"

#include <QDir>
#include <QFile>
#include <QGraphicsProxyWidget>
#include <QTest>

// Sync turned on for a notebook with no WebDAV account kept: DONE asks for
// one in the settings panel, tries it against a real WebDAV server (rclone on
// 127.0.0.1) and keeps it only once the server lets it in.
class SyncSignInTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void aWrongPasswordKeepsNothingAndTheRightOneMirrorsTheNotebook() {
    RcloneWebDav server(QStringLiteral("ann"), QStringLiteral("right horse"));
    QVERIFY(server.isReady());
    SyncSettingsScreen e({{QStringLiteral("Sync"), true}});
    QVERIFY(e.putPageFile("a page"));
    const QString notebook = e.book->identifier();

    SetupController *panel = e.openSettings();
    QVERIFY(panel);
    QVERIFY(panel->syncSwitch());
    e.tap(panel->syncSwitch());
    e.tap(panel->doneButton());
    // Not signed in: the panel stays and grows by the sign-in rows.
    QVERIFY(panel->isVisible());
    QVERIFY(panel->addressField() && panel->userField() && panel->passwordField());
    QCOMPARE(panel->boundingRect().height(), SetupController::kSize.height() + 4 * 45);
    QCOMPARE(panel->scenePos() + panel->boundingRect().center(), QPointF(384, 512));
    QVERIFY(panel->boundingRect().contains(
        panel->doneButton()->mapRectToParent(panel->doneButton()->boundingRect())));
    QuillSyncManager *sync = QuillSyncManager::sharedQuillSyncManager();
    QVERIFY(!sync->isMangagedBook(notebook));

    const auto type = [&](const QGraphicsItem *field, const QString &text) {
      e.tap(field);
      QTest::keyClicks(e.view.viewport(), text);
    };
    type(panel->addressField(), server.address().toString());
    type(panel->userField(), QStringLiteral("ann"));
    type(panel->passwordField(), QStringLiteral("wrong"));
    QCOMPARE(panel->addressField()->text(), server.address().toString());
    QuillTest::keepSnapshot(e.render(), QStringLiteral("editor-settings-sync-sign-in"));

    // A refused account: a notice, nothing kept, nothing taken up, the panel still up.
    QuillTest::expectLogLine("sign in to the WebDAV drive");
    e.tap(panel->doneButton());
    QTRY_VERIFY_WITH_TIMEOUT(noticeShown(QStringLiteral("SYNC SIGN-IN REFUSED")), 20000);
    QVERIFY(panel->isVisible());
    QVERIFY(!sync->isMangagedBook(notebook));
    QVERIFY(!sync->cloudClient()->isSignedIn());
    QVERIFY(!fileBytes(UserDefaults::standardPath()).contains("SyncUser"));
    QVERIFY(!fileBytes(CredentialFile::path()).contains("wrong"));

    // The notice goes by itself.
    e.clock.advance(2000);
    QVERIFY(!noticeShown(QStringLiteral("SYNC SIGN-IN REFUSED")));

    // The right password: kept, the notebook taken up and mirrored.
    e.tap(panel->passwordField());
    for (int i = 0; i < 5; ++i)
      QTest::keyClick(e.view.viewport(), Qt::Key_Backspace);
    QTest::keyClicks(e.view.viewport(), QStringLiteral("right horse"));
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    e.tap(panel->doneButton());
    QTRY_VERIFY_WITH_TIMEOUT(sync->isMangagedBook(notebook), 20000);
    e.clock.advance(SetupController::kFadeMs + 50);
    QVERIFY(!e.shown<SetupController>());
    const QByteArray ini = fileBytes(UserDefaults::standardPath());
    QVERIFY(ini.contains("SyncUser=ann"));
    QVERIFY(!ini.contains("right horse"));
    QVERIFY(fileBytes(CredentialFile::path()).contains("right horse"));
    const SyncDefaults kept = SyncDefaults::read();
    QCOMPARE(kept.address, server.address());
    QCOMPARE(kept.drive, QStringLiteral("WebDAV"));
    QTRY_COMPARE_WITH_TIMEOUT(fileBytes(server.folder() + QStringLiteral("/Notes/") + notebook +
                                        QStringLiteral("/page.json")),
                              QByteArray("a page"), 30000);
  }
};

QUILL_TEST(SyncSignInTest)
#include "SyncSignInTest.moc"
