#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace QKeychain {
class Job;
}

// The secrets of signed-in accounts (tokens, passwords), one entry of named
// values per account of a service. Entries live in the desktop's keychain
// (Secret Service, through QtKeychain); when no keychain answers, in
// "Library/Credentials/Credentials.json" under the home folder, readable by
// the user only, with one log line per store. Secrets never go to a log or to
// the settings file. Every call answers later, on this object's thread, and
// only while this object lives. An entry that is missing, unreadable or not a
// dictionary reads as empty: signed out.
class CredentialStore : public QObject {
  Q_OBJECT
public:
  using Entry = QVariantMap;
  using ReadHandler = std::function<void(const Entry &)>;
  using DoneHandler = std::function<void(bool succeeded)>;

  explicit CredentialStore(QString service, QObject *parent = nullptr);

  void read(const QString &account, ReadHandler handler);
  void write(const QString &account, const Entry &entry, DoneHandler handler = {});
  void remove(const QString &account, DoneHandler handler = {});

  // True once the keychain failed to answer and the file took its place.
  bool usesFile() const { return keychainUnavailable; }

private:
  // Runs job; answer hears whether the keychain answered (false: fall back to the file).
  void runJob(QKeychain::Job *job, const QString &account,
              std::function<void(QKeychain::Job *, bool answered)> answer);
  bool noteUnavailable(QKeychain::Job *job);
  void later(std::function<void()> work);

  QString service;
  bool keychainUnavailable = false;
};
