#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class CloudDriveClient;

// The "Sync" choices in Quill.ini: "Sync" (on only for "true" or "1"),
// "SyncDrive" ("WebDAV", the default, or "SkyDrive"), "SyncAddress" (the
// drive's base address) and "SyncUser" (the WebDAV account's name). The
// password or access token is kept in the keychain (CredentialStore, service
// "Quill Sync", account = the address), never in Quill.ini.
struct SyncDefaults {
  bool on = false;
  QString drive;
  QUrl address;
  QString user;

  static SyncDefaults read();
  static QString credentialService();

  // The drive client these choices name; null for an unknown drive, or a
  // SkyDrive without an http(s) address. Its secret is filled in from the
  // keychain when that answers: until then, and for good when none is stored
  // or the WebDAV address is missing, the client is not signed in (a WebDAV
  // account without a user name needs no secret).
  CloudDriveClient *makeClient() const;

  // Keeps a checked WebDAV account: the password in the keychain, then the
  // drive, address and user in Quill.ini. done hears whether both were kept.
  static void storeWebDavAccount(const QUrl &address, const QString &user, const QString &password,
                                 std::function<void(bool)> done);
};
