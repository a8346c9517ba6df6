/*
 * Reads the sync settings from user defaults into a SyncDefaults value, builds the drive client
 * they name, and stores a checked WebDAV account. The sign-in keys start from the struct's
 * built-in values, and only non-blank settings replace them. makeClient fetches the secret
 * asynchronously from a credential store that is owned by the new client. storeWebDavAccount
 * writes the password first and changes the settings only after that write succeeds.
 */
#include "SyncDefaults.h"

#include "SkyDriveClient.h"
#include "WebDavClient.h"
#include "common/CredentialStore.h"
#include "shell/UserDefaults.h"

namespace {
const QString kSync = QStringLiteral("Sync");
const QString kDrive = QStringLiteral("SyncDrive");
const QString kAddress = QStringLiteral("SyncAddress");
const QString kUser = QStringLiteral("SyncUser");
const QString kWebDav = QStringLiteral("WebDAV");

// The value under key, or fallback where the key is missing or blank.
QString valueOr(const UserDefaults &defaults, const QString &key, const QString &fallback) {
  const QString value = defaults.stringForKey(key).trimmed();
  return value.isEmpty() ? fallback : value;
}

bool isWebAddress(const QUrl &address) {
  return address.isValid() &&
         (address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https"));
}
} // namespace

SyncDefaults SyncDefaults::read() {
  const UserDefaults defaults;
  // Only a plain yes turns the network on: garbage reads as off.
  const QString sync = defaults.stringForKey(kSync).trimmed().toLower();
  SyncDefaults read;
  // Trimming and lower-casing come first, so " TRUE " reads as on, while "yes" or "on" read as
  // off.
  read.on = sync == QLatin1String("true") || sync == QLatin1String("1");
  read.drive = defaults.stringForKey(kDrive).trimmed();
  read.address = QUrl(defaults.stringForKey(kAddress).trimmed());
  // The user name is kept exactly as written, without trimming, unlike the other values.
  read.user = defaults.stringForKey(kUser);
  // read already holds the built-in sign-in values, so passing them as the fallback keeps them for
  // missing or blank keys.
  read.authorizeAddress = QUrl(
      valueOr(defaults, QStringLiteral("SyncAuthorizeAddress"), read.authorizeAddress.toString()));
  read.tokenAddress =
      QUrl(valueOr(defaults, QStringLiteral("SyncTokenAddress"), read.tokenAddress.toString()));
  read.clientId = valueOr(defaults, QStringLiteral("SyncClientId"), read.clientId);
  read.redirectAddress = QUrl(
      valueOr(defaults, QStringLiteral("SyncRedirectAddress"), read.redirectAddress.toString()));
  return read;
}

QString SyncDefaults::credentialService() {
  return QStringLiteral("Quill Sync");
}

CloudDriveClient *SyncDefaults::makeClient() const {
  const bool web = isWebAddress(address);
  const QString account = address.toString();
  // The drive name is compared case-insensitively; every SkyDrive request is built on the address,
  // so a non-web one gives no client.
  if (drive.compare(QLatin1String("SkyDrive"), Qt::CaseInsensitive) == 0) {
    if (!web)
      return nullptr;
    auto *client = new SkyDriveClient(address);
    // The store is parented to the client, so it is freed with the client even if the keychain
    // never answers.
    auto *credentials = new CredentialStore(credentialService(), client);
    // beginSignIn before the read and finishSignIn in the callback keep the client signing in
    // until the keychain answers; a missing token ends it signed out.
    client->beginSignIn();
    credentials->read(account, [client](const CredentialStore::Entry &entry) {
      client->setAccessToken(entry.value(QStringLiteral("access_token")).toString());
      client->finishSignIn(client->isSignedIn());
    });
    return client;
  }
  // An empty drive defaults to WebDAV; any other name except WebDAV (in any case) is unknown.
  if (!drive.isEmpty() && drive.compare(kWebDav, Qt::CaseInsensitive) != 0)
    return nullptr;
  // A non-web address becomes an empty URL, which isSignedIn always rejects.
  auto *client = new WebDavClient(web ? address : QUrl());
  // Without a web address or a user name no secret is fetched, and the client keeps the
  // account-less state set by its constructor.
  if (!web || user.isEmpty())
    return client;
  // signOut marks the account unknown until the keychain supplies a password; if no string
  // password is stored, the client stays signed out.
  client->signOut();
  auto *credentials = new CredentialStore(credentialService(), client);
  const QString name = user;
  credentials->read(account, [client, name](const CredentialStore::Entry &entry) {
    if (entry.value(QStringLiteral("password")).typeId() == QMetaType::QString)
      client->setAccount(name, entry.value(QStringLiteral("password")).toString());
  });
  return client;
}

void SyncDefaults::storeWebDavAccount(const QUrl &address, const QString &user,
                                      const QString &password, std::function<void(bool)> done) {
  // The store has no parent and schedules its own deletion once the write has reported back.
  auto *credentials = new CredentialStore(credentialService());
  credentials->write(address.toString(), {{QStringLiteral("password"), password}},
                     [credentials, address, user, done = std::move(done)](bool stored) {
                       credentials->deleteLater();
                       if (!stored) {
                         done(false);
                         return;
                       }
                       // The settings are written only after the password is in the keychain, so a
                       // failed write leaves the old settings untouched.
                       UserDefaults defaults;
                       defaults.setString(kDrive, kWebDav);
                       defaults.setString(kAddress, address.toString());
                       defaults.setString(kUser, user);
                       done(defaults.synchronize());
                     });
}
