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
} // namespace

SyncDefaults SyncDefaults::read() {
  const UserDefaults defaults;
  return {defaults.boolForKey(kSync), defaults.stringForKey(kDrive),
          QUrl(defaults.stringForKey(kAddress)), defaults.stringForKey(kUser)};
}

QString SyncDefaults::credentialService() {
  return QStringLiteral("Quill Sync");
}

CloudDriveClient *SyncDefaults::makeClient() const {
  const QString scheme = address.scheme();
  if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return nullptr;
  auto *credentials = new CredentialStore(credentialService());
  const QString account = address.toString();
  if (drive.compare(QLatin1String("SkyDrive"), Qt::CaseInsensitive) == 0) {
    auto *client = new SkyDriveClient(address);
    credentials->setParent(client);
    credentials->read(account, [client](const CredentialStore::Entry &entry) {
      client->setAccessToken(entry.value(QStringLiteral("access_token")).toString());
    });
    return client;
  }
  if (drive.compare(QLatin1String("WebDAV"), Qt::CaseInsensitive) == 0) {
    auto *client = new WebDavClient(address);
    credentials->setParent(client);
    const QString name = user;
    credentials->read(account, [client, name](const CredentialStore::Entry &entry) {
      client->setAccount(name, entry.value(QStringLiteral("password")).toString());
    });
    return client;
  }
  delete credentials;
  return nullptr;
}
