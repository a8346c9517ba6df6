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
//
// The SkyDrive sign-in (OAuth 2.0 code flow) has keys of its own, a missing
// or blank one keeping the built-in value: "SyncAuthorizeAddress" (the
// sign-in page), "SyncTokenAddress" (where the code is exchanged for a
// token), "SyncClientId" and "SyncRedirectAddress" (never loaded: the sign-in
// page stops there and takes the code from the address).
struct SyncDefaults {
  bool on = false;
  QString drive;
  QUrl address;
  QString user;
  QUrl authorizeAddress{QStringLiteral("https://login.live.com/oauth20_authorize.srf")};
  QUrl tokenAddress{QStringLiteral("https://login.live.com/oauth20_token.srf")};
  QString clientId{QStringLiteral("00000000480E5A71")};
  QUrl redirectAddress{QStringLiteral("https://quill-notes.example/skydrive/success")};

  static SyncDefaults read();
  static QString credentialService();

  // The drive client these choices name; null for an unknown drive, or a
  // SkyDrive without an http(s) address. Its secret is filled in from the
  // keychain when that answers: until then, and for good when none is stored
  // or the WebDAV address is missing, the client is not signed in (a WebDAV
  // account without a user name needs no secret). A SkyDrive client is
  // signing in until the keychain has answered.
  CloudDriveClient *makeClient() const;

  // Keeps a checked WebDAV account: the password in the keychain, then the
  // drive, address and user in Quill.ini. done hears whether both were kept.
  static void storeWebDavAccount(const QUrl &address, const QString &user, const QString &password,
                                 std::function<void(bool)> done);
};
