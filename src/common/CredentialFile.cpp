/*
 * Keeps credential entries in one JSON file when no keychain answers. Each read parses the whole
 * file again; setEntry reads it, changes one account, drops services left empty and writes the
 * file back atomically. A missing file reads as empty with no log, while an unreadable or
 * malformed one reads as empty with a log line.
 */
#include "CredentialFile.h"

#include "AtomicFile.h"
#include "DiagnosticLog.h"
#include "FolderPaths.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Both Owner and User flags are set so that the current user, who owns the folder, keeps full
// access and nobody else gets any.
constexpr QFile::Permissions userOnlyFolder = QFile::ReadOwner | QFile::WriteOwner |
                                              QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser |
                                              QFile::ExeUser;
constexpr QFile::Permissions userOnlyFile =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

QString folder() {
  return libraryPathWithName(QStringLiteral("Credentials"));
}

QJsonObject readAll() {
  QFile file(CredentialFile::path());
  // No file yet is the normal first state, so it returns empty without logging.
  if (!file.exists())
    return {};
  if (!file.open(QIODevice::ReadOnly)) {
    QUILL_LOG_ERROR("read credentials", "file", file.error(), file.fileName());
    return {};
  }
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
  if (!document.isObject()) {
    QUILL_LOG_ERROR("read credentials", "json", error.error,
                    file.fileName() + QStringLiteral(": not a dictionary"));
    return {};
  }
  return document.object();
}
} // namespace

QString CredentialFile::path() {
  return folder() + QStringLiteral("/Credentials.json");
}

QVariantMap CredentialFile::entry(const QString &service, const QString &account) {
  const QJsonValue value = readAll().value(service).toObject().value(account);
  // A missing service or account is not an error; only a value of the wrong kind is logged, and
  // both give an empty map.
  if (!value.isUndefined() && !value.isObject())
    QUILL_LOG_ERROR("read credentials", "json", 0,
                    service + QLatin1Char('/') + account + QStringLiteral(": not a dictionary"));
  return value.toObject().toVariantMap();
}

bool CredentialFile::setEntry(const QString &service, const QString &account,
                              const QVariantMap &entry) {
  // The folder is made and narrowed on every write, so a folder made or widened elsewhere is set
  // right again before the file lands.
  if (!QDir().mkpath(folder()) || !QFile::setPermissions(folder(), userOnlyFolder)) {
    QUILL_LOG_ERROR("make the credentials folder", "file", 0, folder());
    return false;
  }
  QJsonObject all = readAll();
  QJsonObject accounts = all.value(service).toObject();
  if (entry.isEmpty())
    accounts.remove(account);
  else
    accounts.insert(account, QJsonObject::fromVariantMap(entry));
  // A service left with no accounts is removed, so removing the last entry leaves no empty objects
  // behind.
  if (accounts.isEmpty())
    all.remove(service);
  else
    all.insert(service, accounts);
  // The folder admits the user only, so the new file is never readable by
  // others, even before its mode is narrowed.
  return writeFileAtomically(path(), QJsonDocument(all).toJson(QJsonDocument::Compact)) &&
         QFile::setPermissions(path(), userOnlyFile);
}
