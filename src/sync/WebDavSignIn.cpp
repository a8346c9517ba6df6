#include "WebDavSignIn.h"

#include "SyncDefaults.h"
#include "WebDavClient.h"
#include "common/DiagnosticLog.h"

#include <QPointer>

void WebDavSignIn::signIn(WebDavClient *client, const QUrl &address, const QString &user,
                          const QString &password, QObject *receiver,
                          std::function<void(Outcome)> done) {
  // A client of its own: the drive's keeps its old account until this one is let in.
  auto *probe = new WebDavClient(address, receiver);
  probe->setAccount(user, password);
  probe->setTransferTimeout(15000);
  const QPointer<WebDavClient> drive = client;
  const QPointer<QObject> alive = receiver;
  probe->checkAccount(probe, [=](const CloudDriveClient::Answer &answer) {
    probe->deleteLater();
    if (!answer.succeeded) {
      QUILL_LOG_ERROR("sign in to the WebDAV drive", "sync", 0,
                      address.toString() + QStringLiteral(": ") + answer.error);
      done(Outcome::Refused);
      return;
    }
    SyncDefaults::storeWebDavAccount(address, user, password, [=](bool kept) {
      // Kept is kept: the drive takes the account even when the asker has gone meanwhile.
      if (kept && drive) {
        drive->setBaseAddress(address);
        drive->setAccount(user, password);
      }
      if (alive)
        done(kept ? Outcome::SignedIn : Outcome::NotKept);
    });
  });
}
