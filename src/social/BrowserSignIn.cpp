/*
 * Runs one browser sign-in as a self-deleting object. start creates it, serves the callback and
 * opens the page. The listener's redirected signal is checked with accept, and finish is the one
 * exit used by success, failure and the alert's button alike.
 */
#include "BrowserSignIn.h"

#include "CallbackListener.h"
#include "common/DiagnosticLog.h"
#include "common/Localization.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"

#include <QDesktopServices>

BrowserSignIn::BrowserSignIn(Accept accept, Done done)
    : m_accept(std::move(accept)), m_done(std::move(done)), m_listener(new CallbackListener(this)) {
  connect(m_listener, &CallbackListener::redirected, this, [this](const QUrl &redirect) {
    // After finish, m_done is empty, so redirects that arrive late are ignored.
    if (!m_done)
      return;
    if (!m_accept(redirect)) {
      QUILL_LOG_ERROR("sign-in redirect refused", redirect.host(), 0, redirect.path());
      return;
    }
    finish(true);
  });
}

void BrowserSignIn::start(const QUrl &page, const QUrl &callback, Accept accept, Done done) {
  auto *signIn = new BrowserSignIn(std::move(accept), std::move(done));
  // A callback that cannot be served or a page that cannot be opened ends at once with false.
  if (!signIn->m_listener->listen(callback) || !QDesktopServices::openUrl(page)) {
    signIn->finish(false);
    return;
  }
  signIn->m_alert =
      QNAlertView::alertWithTitle(localizedString(QStringLiteral("Signing In")),
                                  localizedString(QStringLiteral("Sign In In Browser")),
                                  QNAlertTypeMessage, [signIn] { signIn->finish(false); });
}

void BrowserSignIn::finish(bool signedIn) {
  // Taking done out first makes every later call to finish, from the alert or a redirect, return
  // here.
  const Done done = std::exchange(m_done, {});
  if (!done)
    return;
  m_listener->close();
  if (m_alert)
    QNAlertCenter::sharedQNAlertCenter().dismissAlert(m_alert, true);
  // deleteLater defers deletion, so the object still exists while done runs.
  deleteLater();
  done(signedIn);
}
