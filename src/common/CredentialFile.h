#pragma once

#include <QString>
#include <QVariantMap>

// The file that keeps credential entries when no keychain answers: a JSON
// object of services, each an object of accounts, each an entry. Its folder is
// open to the user only (0700) and the file is mode 0600. A corrupt file reads
// as no entries, with a log line.
namespace CredentialFile {
QString path();
QVariantMap entry(const QString &service, const QString &account);
// Replaces the entry; an empty entry removes it. False when it could not be written.
bool setEntry(const QString &service, const QString &account, const QVariantMap &entry);
} // namespace CredentialFile
