#pragma once

#include <QGraphicsWidget>
#include <functional>
#include <memory>

class QNActivityIndicator;
class QNButton;
class QNTwitterEngine;

// The Twitter sign-in page of the excerpt drawer. Shown while signed out, it starts the
// sign-in (and its button starts it again); signed in, a new timeline page takes the drawer's
// cards, otherwise the notice "Login Failed" / "NetWork Fail" is shown and the page stays.
// Main thread.
class OAuthLoginController : public QGraphicsWidget {
  Q_OBJECT
public:
  // Runs a sign-in of the engine over the scene; done hears the outcome once.
  using LogIn = std::function<void(QGraphicsScene *scene, QNTwitterEngine *engine,
                                   std::function<void(bool loggedIn)> done)>;

  static constexpr qreal kWidth = 420;

  // logIn defaults to the app's sign-in in a panel over the scene.
  explicit OAuthLoginController(std::shared_ptr<QNTwitterEngine> engine, LogIn logIn = {},
                                QGraphicsItem *parent = nullptr);

  std::shared_ptr<QNTwitterEngine> twitterEngine() const { return m_engine; }
  QNButton *signInButton() const { return m_signIn; }
  bool isSigningIn() const { return m_signingIn; }
  void signIn();

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  void finished(bool loggedIn);

  std::shared_ptr<QNTwitterEngine> m_engine;
  // As given (empty for the app's), for the timeline page to pass on.
  LogIn m_givenLogIn;
  LogIn m_logIn;
  QNButton *m_signIn;
  QNActivityIndicator *m_indicator;
  bool m_signingIn = false;
  bool m_started = false;
};
