/*
 * Runs the Twitter sign-in page. On its first show it waits until the engine's stored login has
 * been read, then starts a sign-in through the given or default function; the button can start
 * another. The outcome arrives in finished, which either pushes a timeline page into the enclosing
 * drawer or shows a notice and keeps the page for a retry. While one sign-in runs, m_signingIn
 * stops a second one from starting.
 */
#include "OAuthLoginController.h"

#include "QNOAuthLogin.h"
#include "QNTwitterEngine.h"
#include "SignInButton.h"
#include "TwitterViewController.h"
#include "common/Localization.h"
#include "common/QNActivityIndicator.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "excerpt/QNDrawerViewController.h"

#include <QPainter>
#include <QPointer>

OAuthLoginController::OAuthLoginController(std::shared_ptr<QNTwitterEngine> engine, LogIn logIn,
                                           QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_engine(std::move(engine)), m_givenLogIn(logIn),
      m_logIn(std::move(logIn)),
      // The bar's blue.
      m_signIn(newSignInButton(QColor(64, 153, 204), QColor(33, 110, 166), this)),
      m_indicator(new QNActivityIndicator(this)) {
  // Members initialise in declaration order, so m_givenLogIn copied the argument before m_logIn
  // moved from it. An empty function is replaced here by the app's panel sign-in.
  if (!m_logIn)
    m_logIn = [](QGraphicsScene *scene, QNTwitterEngine *engine, std::function<void(bool)> done) {
      QNOAuthLogin::logIn(scene, engine, done);
    };
  QNDrawerViewController::setWidthInDrawer(this, kWidth);
  connect(m_signIn, &QNButton::clicked, this, &OAuthLoginController::signIn);
  m_indicator->setColor(Qt::gray);
  m_indicator->hide();
  resize(kWidth, 600);
}

void OAuthLoginController::signIn() {
  // A page outside any scene has nowhere to show the sign-in panel, so nothing starts.
  if (m_signingIn || !scene())
    return;
  // When already signed in, no sign-in runs and the timeline page is pushed at once.
  if (m_engine->isLogined())
    return finished(true);
  m_signingIn = true;
  m_indicator->show();
  m_indicator->startAnimating();
  // The callback may arrive after the page has been deleted; in that case the guarded pointer
  // drops the outcome.
  QPointer<OAuthLoginController> page(this);
  m_logIn(scene(), m_engine.get(), [page](bool loggedIn) {
    if (page)
      page->finished(loggedIn);
  });
}

void OAuthLoginController::finished(bool loggedIn) {
  m_signingIn = false;
  m_indicator->stopAnimating();
  m_indicator->hide();
  QNDrawerViewController *drawer = QNDrawerViewController::drawerViewController(this);
  // Success needs three things: the callback's true, a token the engine counts as logged in, and a
  // drawer to push into. If any one is missing, the failure notice is shown.
  if (!loggedIn || !m_engine->isLogined() || !drawer) {
    QNAlertView::alertWithTitle(localizedString(QStringLiteral("Login Failed")),
                                localizedString(QStringLiteral("NetWork Fail")), QNAlertTypeNotice);
    return;
  }
  // The timeline receives the login function as it was given, not the defaulted one.
  auto *timeline = new TwitterViewController(m_givenLogIn);
  timeline->setTwitterEngine(m_engine);
  drawer->pushController(timeline, nullptr);
}

void OAuthLoginController::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  m_signIn->setCenter(QPointF(size().width() / 2, size().height() / 2));
  m_indicator->setCenter(QPointF(size().width() / 2, size().height() / 2 + 60));
}

void OAuthLoginController::showEvent(QShowEvent *event) {
  QGraphicsWidget::showEvent(event);
  // Once: a page shown again after a failed sign-in waits for the button.
  if (m_started)
    return;
  m_started = true;
  if (!m_engine->isRestored()) {
    connect(m_engine.get(), &QNOAuthEngine::restored, this, &OAuthLoginController::signIn,
            Qt::SingleShotConnection);
    return;
  }
  signIn();
}

void OAuthLoginController::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->fillRect(rect(), Qt::white);
  QFont font;
  font.setPixelSize(16);
  painter->setFont(font);
  painter->setPen(QColor(90, 90, 90));
  painter->drawText(QRectF(30, size().height() / 2 - 100, size().width() - 60, 60),
                    Qt::AlignCenter | Qt::TextWordWrap,
                    localizedString(QStringLiteral("Twitter Sign In Hint")));
}
