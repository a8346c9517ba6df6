/*
 * Turns CredentialStore's callback calls into blocking waits for tests by spinning the event loop
 * with QTest::qWaitFor for up to 30 s. token is a sample entry. readBack returns what read
 * reported and aborts with qFatal when there is no answer. finish is true only when the handler
 * was called with true in time.
 */
#pragma once

#include "common/CredentialStore.h"

#include <QTest>

// Waits for the credential store's answers in tests.
namespace CredentialWaits {
inline const CredentialStore::Entry token{
    {QStringLiteral("access_token"), QStringLiteral("s3cret")},
    {QStringLiteral("expires_in"), 3600}};

inline CredentialStore::Entry readBack(CredentialStore &store, const QString &account) {
  bool answered = false;
  CredentialStore::Entry entry;
  store.read(account, [&](const CredentialStore::Entry &read) {
    entry = read;
    answered = true;
  });
  if (!QTest::qWaitFor([&] { return answered; }, 30000))
    qFatal("no answer from the credential store");
  return entry;
}

inline bool finish(const std::function<void(CredentialStore::DoneHandler)> &call) {
  bool answered = false, succeeded = false;
  call([&](bool done) {
    succeeded = done;
    answered = true;
  });
  return QTest::qWaitFor([&] { return answered; }, 30000) && succeeded;
}
} // namespace CredentialWaits
