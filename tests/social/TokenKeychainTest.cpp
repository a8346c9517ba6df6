/*
 * Checks that, with a Secret Service reachable, QNTwitterEngine keeps its Twitter login in the
 * system keychain through QtKeychain. Each test builds engines through restoredEngine, which
 * blocks until the stored login has been read. A login written by one engine must be read by the
 * next and removed by logOut, and no credential file may appear. An unreadable keychain entry must
 * leave the engine signed out.
 */
#include "QuillTest.h"
#include "common/CredentialFile.h"
#include "common/FolderPaths.h"
#include "social/QNTwitterEngine.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <qt6keychain/keychain.h>

namespace {
SocialSettings settings() {
  SocialSettings values;
  values.twitterAPIHost = QUrl(QStringLiteral("http://127.0.0.1:1"));
  return values;
}

std::unique_ptr<QNTwitterEngine> restoredEngine() {
  auto engine = std::make_unique<QNTwitterEngine>(settings());
  // The stored login is read asynchronously, so isLogined means nothing until isRestored turns
  // true; thirty seconds without it ends the run.
  if (!QTest::qWaitFor([&] { return engine->isRestored(); }, 30000))
    qFatal("stored login never read");
  return engine;
}
} // namespace

// With a Secret Service on the session bus, a Twitter login lives in the
// keychain: read back by the next engine, gone after sign-out, no file made.
class TokenKeychainTest : public QObject {
  Q_OBJECT
  QTemporaryDir home;

private Q_SLOTS:
  void initTestCase() { setHomeFolder(home.path()); }
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void loginKeptInTheKeychain() {
    auto engine = restoredEngine();
    QVERIFY(!engine->isLogined());
    QVERIFY(engine->setAccessToken({QStringLiteral("at"), QStringLiteral("ats")}));
    // Each poll builds a new engine, so this passes only once the saved login can be read back.
    QVERIFY(QTest::qWaitFor([] { return restoredEngine()->isLogined(); }, 30000));
    auto next = restoredEngine();
    QCOMPARE(next->accessToken().secret, QStringLiteral("ats"));
    QVERIFY(!QFile::exists(CredentialFile::path()));
    bool removed = false;
    next->logOut([&] { removed = true; });
    QVERIFY(QTest::qWaitFor([&] { return removed; }, 30000));
    QVERIFY(!restoredEngine()->isLogined());
  }

  void corruptEntryIsSignedOut() {
    auto *raw = new QKeychain::WritePasswordJob(restoredEngine()->serviceName());
    raw->setKey(QStringLiteral("OAuth"));
    // A cut-off JSON text, stored under the engine's own service name and key.
    raw->setBinaryData("{\"OAuthAccessTok");
    bool written = false;
    connect(raw, &QKeychain::Job::finished, this, [&] { written = true; });
    raw->start();
    QTRY_VERIFY_WITH_TIMEOUT(written, 30000);
    QuillTest::expectLogLine("read credentials");
    QVERIFY(!restoredEngine()->isLogined());
  }
};

QUILL_TEST(TokenKeychainTest)
#include "TokenKeychainTest.moc"
