/*
 * Runs without a session bus, so CredentialStore falls back to the file at CredentialFile::path.
 * It checks read-back, separate entries per service, user-only permissions on the file and its
 * folder, and that a removal erases the secret text. It also checks that corrupt file contents
 * read as signed out and that no answer arrives after the store is destroyed. cleanup deletes the
 * file after each test, so every test starts without it.
 */
#include "QuillTest.h"

#include "CredentialWaits.h"
#include "common/AtomicFile.h"
#include "common/CredentialFile.h"
#include "common/CredentialStore.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <memory>

using namespace CredentialWaits;

// With no session bus, entries go to a file only the user can read.
class CredentialStoreTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  void cleanup() { QFile::remove(CredentialFile::path()); }

  void keepsEntriesInAUserOnlyFile() {
    // The fallback line is expected once for each store and is declared before that store's first
    // write.
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    CredentialStore store(QStringLiteral("Quill SkyDrive"));
    QVERIFY(finish([&](auto done) { store.write(QStringLiteral("me"), token, done); }));
    QVERIFY(store.usesFile());
    QCOMPARE(readBack(store, QStringLiteral("me")), token);
    QCOMPARE(readBack(store, QStringLiteral("someone else")), CredentialStore::Entry());
    const QFileInfo file(CredentialFile::path());
    // Qt's permission flags keep user bits in 0x0700, group bits in 0x0070 and other bits in
    // 0x0007, so masking with 0x0777 drops the owner bits. The file must then be exactly read and
    // write for the user and nothing for group or others.
    QCOMPARE(file.permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
    QCOMPARE(QFileInfo(file.path()).permissions() & 0x0777,
             QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    // Another service keeps its own entry beside.
    CredentialStore other(QStringLiteral("Quill Weibo"));
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    QVERIFY(finish([&](auto done) { other.write(QStringLiteral("me"), {{"k", "v"}}, done); }));
    // A write for another service keeps this service's entry beside it.
    QCOMPARE(readBack(store, QStringLiteral("me")), token);
  }

  void removingSignsOut() {
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    CredentialStore store(QStringLiteral("Quill SkyDrive"));
    QVERIFY(finish([&](auto done) { store.write(QStringLiteral("me"), token, done); }));
    QVERIFY(finish([&](auto done) { store.remove(QStringLiteral("me"), done); }));
    QCOMPARE(readBack(store, QStringLiteral("me")), CredentialStore::Entry());
    QFile file(CredentialFile::path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The removal rewrites the file without the token's secret text, instead of only hiding the
    // entry from reads.
    QVERIFY(!file.readAll().contains("s3cret"));
  }

  void corruptEntriesReadAsSignedOut_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("logged"); // end of the log line's details
    QTest::newRow("not JSON") << QByteArray("{\"Quill SkyDrive\": {\"me\": {\"acc")
                              << QStringLiteral("Credentials.json: not a dictionary");
    QTest::newRow("entry not a dictionary")
        << QByteArray(R"({"Quill SkyDrive": {"me": "s3cret"}})")
        << QStringLiteral("Quill SkyDrive/me: not a dictionary");
    // An empty logged value means no log line is expected for this row.
    QTest::newRow("service not a dictionary")
        << QByteArray(R"({"Quill SkyDrive": [1]})") << QString();
  }
  void corruptEntriesReadAsSignedOut() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, logged);
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    if (!logged.isEmpty())
      QuillTest::expectLogLine("read credentials", logged);
    CredentialStore store(QStringLiteral("Quill SkyDrive"));
    // A first write for another account creates the file, and its contents are then replaced by
    // the corrupt bytes.
    QVERIFY(finish([&](auto done) { store.write(QStringLiteral("other"), {{"k", "v"}}, done); }));
    QVERIFY(writeFileAtomically(CredentialFile::path(), contents));
    QCOMPARE(readBack(store, QStringLiteral("me")), CredentialStore::Entry());
  }

  void answersLaterAndNeverAfterTheStoreIsGone() {
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    auto store = std::make_unique<CredentialStore>(QStringLiteral("Quill SkyDrive"));
    QVERIFY(finish([&](auto done) { store->write(QStringLiteral("me"), token, done); }));
    bool answered = false;
    store->read(QStringLiteral("me"), [&](const CredentialStore::Entry &) { answered = true; });
    // The read answers later from the event loop, never inside the call.
    QVERIFY(!answered);
    store.reset();
    // The 50 ms wait runs the event loop after the store is destroyed; the pending read must not
    // call back.
    QTest::qWait(50);
    QVERIFY(!answered);
  }
};

QUILL_TEST(CredentialStoreTest)
#include "CredentialStoreTest.moc"
