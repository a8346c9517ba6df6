#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class CallbackListener;
class QNAlertView;

// A sign-in page shown in the user's web browser: the page is opened through
// the desktop, Quill serves the callback address on 127.0.0.1, and a
// "Signing In" alert stays up meanwhile (its OK stops waiting). The first
// redirect that accept takes ends the sign-in with true; redirects it refuses
// are logged and waiting goes on. A browser that cannot be opened, a callback
// address that cannot be served, or the user's stop end it with false. done
// runs once, on the main thread; the object then deletes itself.
class BrowserSignIn : public QObject {
  Q_OBJECT
public:
  using Accept = std::function<bool(const QUrl &redirect)>;
  using Done = std::function<void(bool signedIn)>;

  static void start(const QUrl &page, const QUrl &callback, Accept accept, Done done);

private:
  BrowserSignIn(Accept accept, Done done);
  void finish(bool signedIn);

  Accept m_accept;
  Done m_done;
  CallbackListener *m_listener;
  QPointer<QNAlertView> m_alert;
};
