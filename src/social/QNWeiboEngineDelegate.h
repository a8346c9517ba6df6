#pragma once

class QNWeiboEngine;
struct QNWeiboError;

// What a Weibo engine tells the one object it reports to (see
// QNWeiboEngine::setDelegate); each operation does nothing unless overridden.
// Main thread.
class QNWeiboEngineDelegate {
public:
  virtual ~QNWeiboEngineDelegate() = default;
  // Sent at once to a new delegate of an engine that is logged in.
  virtual void engineAlreadyLoggedIn(QNWeiboEngine *) {}
  virtual void engineDidLogIn(QNWeiboEngine *) {}
  virtual void engineDidFailToLogIn(QNWeiboEngine *, const QNWeiboError &) {}
  virtual void engineDidLogOut(QNWeiboEngine *) {}
};
