#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class WebDavClient;

// The sign-in of a WebDAV drive: the account is first tried against the
// server (a PROPFIND of its top folder); only an account it lets in is kept
// (SyncDefaults: the password in the keychain, the rest in Quill.ini) and
// handed to the drive client the sync manager uses. done runs once, on the
// main thread, and only while receiver lives.
namespace WebDavSignIn {
enum class Outcome {
  SignedIn,
  Refused, // the server refused the account, or is no WebDAV server, or did not answer
  NotKept, // let in, but the keychain or Quill.ini could not keep it
};

void signIn(WebDavClient *client, const QUrl &address, const QString &user, const QString &password,
            QObject *receiver, std::function<void(Outcome)> done);
} // namespace WebDavSignIn
