/*
 * Checks how SyncDefaults turns the "Sync" keys and a stored secret into a drive client. Each data
 * row writes its keys into a fresh Quill.ini and, if it has one, stores a secret under the address
 * as read. It then reads the defaults back and follows the client it makes through sign-in to the
 * Authorization header of its first request to a FakeHttpServer. Two more tests cover the sign-in
 * keys, which are trimmed or fall back when blank, and storeWebDavAccount, which must leave the
 * password only in the credential file.
 */
#include "QuillTest.h"

#include "FakeHttpServer.h"
#include "common/CredentialFile.h"
#include "common/FolderPaths.h"
#include "shell/UserDefaults.h"
#include "sync/SkyDriveClient.h"
#include "sync/SyncDefaults.h"
#include "sync/WebDavClient.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
const QString kServer = QStringLiteral("<server>");

// Builds an HTTP Basic Authorization value from "user:password", so basic("ann:s3cret") is "Basic
// " followed by the Base64 of those bytes.
QByteArray basic(const QByteArray &account) {
  return "Basic " + account.toBase64();
}

// An unreadable or absent file gives an empty array, so a contains() check on it fails rather than
// aborting the test.
QByteArray fileBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// The "Sync" keys of Quill.ini and the secret beside them in the keychain (here its fallback
// file: the test runs without a session bus), as the drive client they make.
class SyncDefaultsTest : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> home;

private Q_SLOTS:
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    // Each test gets its own temporary home, so the Quill.ini and credential file written by one
    // data row never reach the next row.
    home = std::make_unique<QTemporaryDir>();
    setHomeFolder(home->path());
  }

  void keysMakeTheirClient_data() {
    QTest::addColumn<QVariantMap>("keys");   // Quill.ini; <server> is the test's server
    QTest::addColumn<QVariantMap>("secret"); // kept for the address, when not empty
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("client"); // "WebDAV", "SkyDrive" or "none"
    QTest::addColumn<bool>("readsSecret");
    QTest::addColumn<QByteArray>("sent"); // Authorization of a request; "-": no request

    // The base row is a complete WebDAV setup with no user; the rows below change one key of it
    // with the with lambda, which edits a copy.
    const QVariantMap webDav{{"Sync", "true"}, {"SyncDrive", "WebDAV"}, {"SyncAddress", kServer}};
    const auto with = [](QVariantMap keys, const QString &key, const QVariant &value) {
      keys.insert(key, value);
      return keys;
    };
    const QVariantMap ann = with(webDav, "SyncUser", "ann");
    const QVariantMap skyDrive = with(webDav, "SyncDrive", "SkyDrive");
    const QVariantMap password{{"password", "s3cret"}};

    // With no keys at all, a WebDAV client is still made, it is off, and it never sends a request.
    QTest::newRow("nothing set: WebDAV, no address")
        << QVariantMap() << QVariantMap() << false << "WebDAV" << false << QByteArray("-");
    // Only "true" and "1" switch sync on. Either way a client is still made, so the switch decides
    // only the on flag, not the client.
    QTest::newRow("switch garbage") << with(webDav, "Sync", "perhaps") << QVariantMap() << false
                                    << "WebDAV" << false << QByteArray();
    QTest::newRow("switch 1") << with(webDav, "Sync", "1") << QVariantMap() << true << "WebDAV"
                              << false << QByteArray();
    QTest::newRow("switch off") << with(webDav, "Sync", "false") << QVariantMap() << false
                                << "WebDAV" << false << QByteArray();
    // An unknown drive name gives no client at all, while the lower-case "webdav" below still maps
    // to WebDAV.
    QTest::newRow("unknown drive") << with(webDav, "SyncDrive", "Dropbox") << QVariantMap() << true
                                   << "none" << false << QByteArray("-");
    QTest::newRow("drive in lower case") << with(webDav, "SyncDrive", "webdav") << QVariantMap()
                                         << true << "WebDAV" << false << QByteArray();
    // An unparsable or non-HTTP address still gives a WebDAV client, but the keychain is not read
    // and no request ever goes out.
    QTest::newRow("WebDAV, garbage address")
        << with(ann, "SyncAddress", "::not an address") << password << true << "WebDAV" << false
        << QByteArray("-");
    QTest::newRow("WebDAV, ftp address") << with(ann, "SyncAddress", "ftp://127.0.0.1/") << password
                                         << true << "WebDAV" << false << QByteArray("-");
    // Without SyncUser the kept password is ignored, and the request carries no Authorization
    // value (empty sent).
    QTest::newRow("WebDAV, no user: no secret needed")
        << webDav << password << true << "WebDAV" << false << QByteArray();
    QTest::newRow("WebDAV, user and password kept")
        << ann << password << true << "WebDAV" << true << basic("ann:s3cret");
    QTest::newRow("WebDAV, user but nothing kept")
        << ann << QVariantMap() << true << "WebDAV" << true << QByteArray("-");
    // A kept entry that lacks a "password" field counts as nothing kept for WebDAV.
    QTest::newRow("WebDAV, entry without a password")
        << ann << QVariantMap{{"access_token", "t0ken"}} << true << "WebDAV" << true
        << QByteArray("-");
    QTest::newRow("SkyDrive, token kept")
        << skyDrive << QVariantMap{{"access_token", "t0ken"}} << true << "SkyDrive" << true
        << QByteArray("Bearer t0ken");
    QTest::newRow("SkyDrive, nothing kept")
        << skyDrive << QVariantMap() << true << "SkyDrive" << true << QByteArray("-");
    // Unlike WebDAV, a SkyDrive setup with an unusable address makes no client at all.
    QTest::newRow("SkyDrive, garbage address")
        << with(skyDrive, "SyncAddress", "nowhere") << QVariantMap() << true << "none" << false
        << QByteArray("-");
  }
  void keysMakeTheirClient() {
    QFETCH(QVariantMap, keys);
    QFETCH(QVariantMap, secret);
    QFETCH(bool, on);
    QFETCH(QString, client);
    QFETCH(bool, readsSecret);
    QFETCH(QByteArray, sent);
    // Answers every request with "{}" and status 207, so a listing request from the client always
    // gets a reply.
    FakeHttpServer server("{}", 207);
    const QString address = server.address().toString() + QStringLiteral("/dav/");
    {
      // Scoped so the QSettings object is destroyed, and its keys written out, before
      // SyncDefaults::read opens the same file.
      QSettings ini(UserDefaults::standardPath(), QSettings::IniFormat);
      for (auto key = keys.cbegin(); key != keys.cend(); ++key)
        ini.setValue(key.key(), key.value().toString() == kServer ? address : key.value());
    }
    const SyncDefaults defaults = SyncDefaults::read();
    // The secret is keyed by the address string as SyncDefaults parsed it, so it has to be stored
    // after the read.
    if (!secret.isEmpty())
      QVERIFY(CredentialFile::setEntry(SyncDefaults::credentialService(),
                                       defaults.address.toString(), secret));
    QCOMPARE(defaults.on, on);
    // The keychain fallback logs this line when the client reads it, and the line is announced
    // only for rows whose client reads the secret.
    if (readsSecret)
      QuillTest::expectLogLine("no keychain, credentials kept in a file");
    std::unique_ptr<CloudDriveClient> made(defaults.makeClient());
    // Exactly one of the two casts matches the expected kind; "none" expects both to fail and a
    // null client.
    QCOMPARE(made && qobject_cast<WebDavClient *>(made.get()), client == "WebDAV");
    QCOMPARE(made && qobject_cast<SkyDriveClient *>(made.get()), client == "SkyDrive");
    if (!made)
      return;
    // A SkyDrive client is signing in until the keychain answers, and then says how it went.
    if (client == "SkyDrive") {
      QVERIFY(made->isSigningIn());
      QSignalSpy finished(made.get(), &CloudDriveClient::signInFinished);
      QTRY_COMPARE(finished.size(), 1);
      QVERIFY(!made->isSigningIn());
      // The signal's argument reports success, which is true exactly when the row expects an
      // authorised request.
      QCOMPARE(finished.first().first().toBool(), sent != "-");
    }
    // The secret answers later: wait for the sign-in it gives, or long enough for it to come.
    if (sent == "-") {
      // A refused sign-in gives no signal to wait for, so a fixed 300 ms must pass before it can
      // be said that none came.
      QTest::qWait(300);
      QVERIFY(!made->isSignedIn());
      return;
    }
    QTRY_VERIFY(made->isSignedIn());
    // Listing the root is just a way to make one request; the answer is ignored, and only the
    // header the server saw matters.
    made->list(made->rootId(), {}, this, [](const CloudDriveClient::Answer &) {});
    QVERIFY(server.waitForRequests(1));
    QCOMPARE(server.requests().first().headers.value("authorization"), sent);
  }

  // The SkyDrive sign-in's addresses and client are read from Quill.ini; a missing or blank
  // key keeps the built-in value, which signs in at Live.
  void signInKeysKeepTheirDefaults() {
    const SyncDefaults builtIn = SyncDefaults::read();
    QCOMPARE(builtIn.authorizeAddress,
             QUrl(QStringLiteral("https://login.live.com/oauth20_authorize.srf")));
    QCOMPARE(builtIn.tokenAddress,
             QUrl(QStringLiteral("https://login.live.com/oauth20_token.srf")));
    // Only the length of the built-in client id is checked, not its value.
    QCOMPARE(builtIn.clientId.size(), 16);
    {
      QSettings ini(UserDefaults::standardPath(), QSettings::IniFormat);
      // Surrounding spaces are trimmed before the value is parsed as a URL.
      ini.setValue("SyncAuthorizeAddress", " http://127.0.0.1:9/authorize ");
      ini.setValue("SyncTokenAddress", "http://127.0.0.1:9/token");
      ini.setValue("SyncClientId", "0123456789abcdef");
      // A value of only spaces counts as unset, so the built-in redirect address stays.
      ini.setValue("SyncRedirectAddress", "  ");
    }
    const SyncDefaults set = SyncDefaults::read();
    QCOMPARE(set.authorizeAddress, QUrl(QStringLiteral("http://127.0.0.1:9/authorize")));
    QCOMPARE(set.tokenAddress, QUrl(QStringLiteral("http://127.0.0.1:9/token")));
    QCOMPARE(set.clientId, QStringLiteral("0123456789abcdef"));
    QCOMPARE(set.redirectAddress, builtIn.redirectAddress);
  }

  // A checked account is kept with its password in the keychain only; read back, it signs in.
  void aStoredAccountSignsInAndLeavesNoSecretInTheSettings() {
    FakeHttpServer server("{}", 207);
    const QUrl address(server.address().toString() + QStringLiteral("/dav/"));
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    bool answered = false, kept = false;
    // The store is asynchronous: the callback reports whether the keychain accepted the entry, and
    // the test waits for it.
    SyncDefaults::storeWebDavAccount(address, QStringLiteral("ann"), QStringLiteral("pa55word"),
                                     [&](bool done) {
                                       answered = true;
                                       kept = done;
                                     });
    QTRY_VERIFY(answered);
    QVERIFY(kept);
    // The raw bytes of the settings file are checked, so the password cannot hide under any key.
    const QByteArray ini = fileBytes(UserDefaults::standardPath());
    QVERIFY(ini.contains("SyncUser=ann"));
    QVERIFY(!ini.contains("pa55word"));
    QVERIFY(fileBytes(CredentialFile::path()).contains("pa55word"));

    const SyncDefaults defaults = SyncDefaults::read();
    QCOMPARE(defaults.drive, QStringLiteral("WebDAV"));
    QCOMPARE(defaults.address, address);
    QCOMPARE(defaults.user, QStringLiteral("ann"));
    // Making the client reads the keychain a second time, so the fallback logs its line again.
    QuillTest::expectLogLine("no keychain, credentials kept in a file");
    std::unique_ptr<CloudDriveClient> made(defaults.makeClient());
    QTRY_VERIFY(made->isSignedIn());
    made->list(made->rootId(), {}, this, [](const CloudDriveClient::Answer &) {});
    QVERIFY(server.waitForRequests(1));
    QCOMPARE(server.requests().first().headers.value("authorization"), basic("ann:pa55word"));
  }
};

QUILL_TEST(SyncDefaultsTest)
#include "SyncDefaultsTest.moc"
