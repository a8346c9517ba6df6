#pragma once

#include "common/NotificationCenter.h"

#include <QGraphicsWidget>
#include <QPointer>
#include <memory>

class QNButton;
class QNWeiboEngine;
class SignInPanel;

// The Weibo login page of the excerpt drawer, 400 points wide. When it comes
// on screen logged out, Weibo's authorisation page opens over the scene
// (SignInPanel); the redirect to the redirect address carrying "code" is
// traded for a token by the engine. The refusal code 21330, or a redirect
// without a code, ends the sign-in without a login; the page's Sign In button
// opens the authorisation page again; a code the service does not trade for a
// token shows "Login Failed"; a page that cannot be reached for want of a
// connection says so, and its OK takes the login page away. Once its engine
// is logged in (now or later) it puts a new timeline page in front. Main
// thread.
class WeiboLoginViewController : public QGraphicsWidget {
  Q_OBJECT
public:
  static constexpr qreal kWidth = 400;

  explicit WeiboLoginViewController(std::shared_ptr<QNWeiboEngine> engine,
                                    QGraphicsItem *parent = nullptr);
  ~WeiboLoginViewController() override;

  std::shared_ptr<QNWeiboEngine> weiboEngine() const { return m_weiboEngine; }
  // Opens the authorisation page over the scene (once at a time).
  void signIn();
  SignInPanel *signInPanel() const;
  QNButton *signInButton() const { return m_signIn; }

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;

private:
  void showTimeline();

  std::shared_ptr<QNWeiboEngine> m_weiboEngine;
  QPointer<SignInPanel> m_panel;
  QNButton *m_signIn;
  NotificationObservation m_loginObservation;
  bool m_shownTimeline = false;
};
