#pragma once

#include <QString>
#include <QUrl>

class CloudDriveClient;

// The "Sync" choices in Quill.ini: "Sync" (on or off), "SyncDrive" ("WebDAV"
// or "SkyDrive"), "SyncAddress" (the drive's base address) and "SyncUser"
// (the WebDAV account's name). The password or access token is kept in the
// keychain (CredentialStore, service "Quill Sync", account = the address),
// never in Quill.ini.
struct SyncDefaults {
  bool on = false;
  QString drive;
  QUrl address;
  QString user;

  static SyncDefaults read();
  static QString credentialService();

  // The drive client these choices name, its secret filled in from the
  // keychain when it answers; null for an unknown drive or address.
  CloudDriveClient *makeClient() const;
};
