/*
 * Stores credential entries in the system keychain, falling back to CredentialFile when it has no
 * usable backend. Every call answers through a handler: keychain jobs answer when they finish, and
 * file work is queued through later, so a handler runs after the call has returned in both cases.
 * Once a job fails with no backend or OtherError, keychainUnavailable is set and every later call
 * goes straight to the file. Writes and removals also clear any file copy, so the two stores never
 * keep different entries.
 */
#include "CredentialStore.h"

#include "CredentialFile.h"
#include "DiagnosticLog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <qt6keychain/keychain.h>

using QKeychain::Job;

namespace {
// Names an entry only in log lines.
QString entryName(const QString &service, const QString &account) {
  return service + QLatin1Char('/') + account;
}
} // namespace

CredentialStore::CredentialStore(QString service, QObject *parent)
    : QObject(parent), service(std::move(service)) {}

void CredentialStore::read(const QString &account, ReadHandler handler) {
  if (keychainUnavailable) {
    later([this, account, handler] { handler(CredentialFile::entry(service, account)); });
    return;
  }
  runJob(new QKeychain::ReadPasswordJob(service, this), account,
         [this, account, handler](Job *job, bool answered) {
           // No keychain, or no entry in it, falls back to the file, so entries kept there before
           // still read.
           if (!answered || job->error() == QKeychain::EntryNotFound) {
             handler(CredentialFile::entry(service, account));
             return;
           }
           if (job->error() != QKeychain::NoError) {
             QUILL_LOG_ERROR("read credentials", "keychain", job->error(), job->errorString());
             handler({});
             return;
           }
           const QJsonDocument document = QJsonDocument::fromJson(
               static_cast<QKeychain::ReadPasswordJob *>(job)->binaryData());
           if (!document.isObject())
             QUILL_LOG_ERROR("read credentials", "keychain", 0,
                             entryName(service, account) + QStringLiteral(": not a dictionary"));
           // A value that is not a JSON object gives an empty map after the log line.
           handler(document.object().toVariantMap());
         });
}

void CredentialStore::write(const QString &account, const Entry &entry, DoneHandler handler) {
  if (entry.isEmpty()) {
    remove(account, std::move(handler));
    return;
  }
  // Handlers may be empty; done checks so callers need not pass one.
  const auto done = [handler](bool succeeded) {
    if (handler)
      handler(succeeded);
  };
  if (keychainUnavailable) {
    later(
        [this, account, entry, done] { done(CredentialFile::setEntry(service, account, entry)); });
    return;
  }
  auto *job = new QKeychain::WritePasswordJob(service, this);
  job->setBinaryData(
      QJsonDocument(QJsonObject::fromVariantMap(entry)).toJson(QJsonDocument::Compact));
  runJob(job, account, [this, account, entry, done](Job *finished, bool answered) {
    if (!answered) {
      done(CredentialFile::setEntry(service, account, entry));
      return;
    }
    if (finished->error() != QKeychain::NoError)
      QUILL_LOG_ERROR("write credentials", "keychain", finished->error(), finished->errorString());
    // An older copy in the file must not outlive the keychain's.
    else if (!CredentialFile::entry(service, account).isEmpty())
      CredentialFile::setEntry(service, account, {});
    // A failure other than no backend is reported as failed, with no retry into the file.
    done(finished->error() == QKeychain::NoError);
  });
}

void CredentialStore::remove(const QString &account, DoneHandler handler) {
  // The file copy is removed whatever the keychain answered, and success needs both stores clear.
  const auto done = [this, account, handler](bool keychainDone) {
    const bool fileDone = CredentialFile::entry(service, account).isEmpty() ||
                          CredentialFile::setEntry(service, account, {});
    if (handler)
      handler(keychainDone && fileDone);
  };
  if (keychainUnavailable) {
    later([done] { done(true); });
    return;
  }
  runJob(new QKeychain::DeletePasswordJob(service, this), account, [done](Job *job, bool answered) {
    // No backend, or an entry already gone, counts as removed in the keychain.
    const bool removed =
        !answered || job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
    if (!removed)
      QUILL_LOG_ERROR("remove credentials", "keychain", job->error(), job->errorString());
    done(removed);
  });
}

void CredentialStore::runJob(Job *job, const QString &account,
                             std::function<void(Job *, bool answered)> answer) {
  // The job deletes itself once finished; connecting with this as context stops its answer
  // arriving after the store is destroyed.
  job->setAutoDelete(true);
  job->setKey(account);
  connect(job, &Job::finished, this,
          [this, answer](Job *finished) { answer(finished, !noteUnavailable(finished)); });
  job->start();
}

bool CredentialStore::noteUnavailable(Job *job) {
  // Only these two errors mean no keychain; others are ordinary failures of one job.
  if (job->error() != QKeychain::NoBackendAvailable && job->error() != QKeychain::OtherError)
    return false;
  // Logged once, the first time the keychain turns out missing.
  if (!keychainUnavailable)
    QUILL_LOG_ERROR("no keychain, credentials kept in a file", "keychain", job->error(),
                    job->errorString());
  keychainUnavailable = true;
  return true;
}

void CredentialStore::later(std::function<void()> work) {
  // Queued so the handler runs from the event loop, after the caller returns, just as a keychain
  // answer would.
  QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}
