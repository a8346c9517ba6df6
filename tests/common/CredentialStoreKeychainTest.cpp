/*
 * Runs CredentialStore against a Secret Service on the session bus. Entries written by one store
 * are read back by a second store of the same service, and removals read back as an empty Entry. A
 * corrupt stored value reads as signed out with a logged line, and an older copy in the credential
 * file is dropped once the keychain holds the entry. finish and readBack turn the store's
 * callbacks into waits.
 */
#include "QuillTest.h"

#include "CredentialWaits.h"
#include "common/CredentialFile.h"
#include "common/CredentialStore.h"

#include <QFile>
#include <QTest>
#include <qt6keychain/keychain.h>

using namespace CredentialWaits;

// With a Secret Service on the session bus, entries live in the keychain and no file is made.
class CredentialStoreKeychainTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void keepsEntriesInTheKeychain() {
    CredentialStore store(QStringLiteral("Quill SkyDrive"));
    QVERIFY(finish([&](auto done) { store.write(QStringLiteral("me"), token, done); }));
    // usesFile is false once the keychain took the write, and no credential file has been created.
    QVERIFY(!store.usesFile());
    QVERIFY(!QFile::exists(CredentialFile::path()));
    // A second store of the same service (the next run of the app) reads the same entry.
    CredentialStore later(QStringLiteral("Quill SkyDrive"));
    QCOMPARE(readBack(later, QStringLiteral("me")), token);
    // An unknown account reads as an empty Entry, not as a failure.
    QCOMPARE(readBack(later, QStringLiteral("someone else")), CredentialStore::Entry());
    QVERIFY(finish([&](auto done) { later.remove(QStringLiteral("me"), done); }));
    // A removal made through the second store is also seen by the first.
    QCOMPARE(readBack(store, QStringLiteral("me")), CredentialStore::Entry());
  }

  void corruptEntryReadsAsSignedOut() {
    // The value is written with QKeychain directly, bypassing CredentialStore, to plant a
    // truncated JSON text under the same service and key.
    auto *raw = new QKeychain::WritePasswordJob(QStringLiteral("Quill SkyDrive"));
    raw->setKey(QStringLiteral("me"));
    raw->setBinaryData("{\"access_tok");
    bool written = false;
    connect(raw, &QKeychain::Job::finished, this, [&] { written = true; });
    raw->start();
    QTRY_VERIFY_WITH_TIMEOUT(written, 30000);
    // The error line is declared as expected before the read logs it; otherwise
    // failOnUnexpectedWarnings fails the test.
    QuillTest::expectLogLine("read credentials",
                             QStringLiteral("Quill SkyDrive/me: not a dictionary"));
    CredentialStore store(QStringLiteral("Quill SkyDrive"));
    QCOMPARE(readBack(store, QStringLiteral("me")), CredentialStore::Entry());
  }

  void anOlderFileCopyGoesOnceTheKeychainHoldsTheEntry() {
    QVERIFY(CredentialFile::setEntry(QStringLiteral("Quill SkyDrive"), QStringLiteral("me"),
                                     {{"access_token", "old"}}));
    CredentialStore store(QStringLiteral("Quill SkyDrive"));
    QVERIFY(finish([&](auto done) { store.write(QStringLiteral("me"), token, done); }));
    // The file copy written before the store existed is gone after a successful keychain write.
    QCOMPARE(CredentialFile::entry(QStringLiteral("Quill SkyDrive"), QStringLiteral("me")),
             CredentialStore::Entry());
    QCOMPARE(readBack(store, QStringLiteral("me")), token);
  }
};

QUILL_TEST(CredentialStoreKeychainTest)
#include "CredentialStoreKeychainTest.moc"
