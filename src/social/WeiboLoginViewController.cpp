/*
 * Drives the Weibo sign-in. When the page is shown, a logged-in engine leads straight to the
 * timeline; otherwise signIn opens a SignInPanel over the scene, and its redirect callback hands
 * the authorisation code to the engine. The engine's login notification then calls showTimeline,
 * which pushes one timeline page that shares the same engine, while its loginFailed signal shows
 * an alert. m_panel is a guarded pointer, so a closed panel clears it and Sign In can open
 * another.
 */
#include "WeiboLoginViewController.h"

#include "QNWeiboEngine.h"
#include "SignInButton.h"
#include "SignInPanel.h"
#include "SinaWeiboViewController.h"
#include "common/Localization.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "excerpt/QNDrawerViewController.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

WeiboLoginViewController::WeiboLoginViewController(std::shared_ptr<QNWeiboEngine> engine,
                                                   QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_weiboEngine(std::move(engine)),
      // Weibo's red.
      m_signIn(newSignInButton(QColor(220, 56, 48), QColor(170, 34, 30), this)),
      m_loginObservation(QNWeiboEngine::kLoginedNotification, m_weiboEngine.get(), this,
                         [this](const Notification &) { showTimeline(); }) {
  QNDrawerViewController::setWidthInDrawer(this, kWidth);
  connect(m_signIn, &QNButton::clicked, this, &WeiboLoginViewController::signIn);
  connect(m_weiboEngine.get(), &QNWeiboEngine::loginFailed, this, [] {
    QNAlertView::alertWithTitle(localizedString(QStringLiteral("TIP")),
                                localizedString(QStringLiteral("Login Failed")), QNAlertTypeNotice);
  });
  resize(kWidth, 600);
}

WeiboLoginViewController::~WeiboLoginViewController() {
  // If the panel is already gone, the QPointer is null and the delete does nothing.
  delete m_panel;
}

SignInPanel *WeiboLoginViewController::signInPanel() const {
  return m_panel;
}

void WeiboLoginViewController::showEvent(QShowEvent *event) {
  QGraphicsWidget::showEvent(event);
  if (m_weiboEngine->isLogined())
    showTimeline();
  else
    signIn();
}

void WeiboLoginViewController::signIn() {
  // Refuses a second panel while one is open and needs a scene to put the panel in; it is reached
  // from showEvent and from the Sign In button.
  if (m_panel || !scene())
    return;
  // The callback holds only a weak reference, so a panel that outlives the engine declines the
  // answer instead of using a freed engine.
  std::weak_ptr<QNWeiboEngine> engine = m_weiboEngine;
  m_panel = SignInPanel::start(
      scene(), m_weiboEngine->authorizeURL(), QUrl(m_weiboEngine->redirectURI()),
      [engine](const QUrl &answer) {
        const QString code = QNWeiboEngine::authorizeCode(answer);
        const auto held = engine.lock();
        // The user's refusal comes back as a code too.
        if (!held || code.isEmpty() || code == QNWeiboEngine::kRefusedCode)
          return false;
        // The token exchange runs asynchronously: success arrives as the login notification
        // observed in the constructor, and failure arrives as loginFailed.
        held->requestAccessTokenWithAuthorizeCode(code);
        return true;
      },
      [](bool) {});
  // Without a connection the page says so, and its OK takes the login page away.
  connect(m_panel->webView()->page(), &QWebEnginePage::loadingChanged, this,
          [this](const QWebEngineLoadingInfo &loading) {
            if (loading.status() != QWebEngineLoadingInfo::LoadFailedStatus ||
                loading.errorDomain() != QWebEngineLoadingInfo::ConnectionErrorDomain)
              return;
            // The alert can outlive this page, so its button checks a guarded pointer before
            // asking the drawer to remove the page.
            QPointer<WeiboLoginViewController> page(this);
            QNAlertView::alertWithTitle(
                localizedString(QStringLiteral("TIP")),
                QStringLiteral("网络连接错误，请检查网络后重试"), QNAlertTypeMessage, [page] {
                  if (!page)
                    return;
                  if (QNDrawerViewController *drawer =
                          QNDrawerViewController::drawerViewController(page))
                    drawer->removeRightViewController(page, true);
                });
          });
}

void WeiboLoginViewController::showTimeline() {
  QNDrawerViewController *drawer = QNDrawerViewController::drawerViewController(this);
  // m_shownTimeline stops a second push when both showEvent and the login notification arrive;
  // without a drawer nothing happens and the flag stays clear, so a later call can still push.
  if (m_shownTimeline || !drawer)
    return;
  m_shownTimeline = true;
  auto *timeline = new SinaWeiboViewController;
  timeline->setWeiboEngine(m_weiboEngine);
  drawer->pushController(timeline, this);
}

void WeiboLoginViewController::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  m_signIn->setCenter(QPointF(size().width() / 2, 120));
}

void WeiboLoginViewController::paint(QPainter *painter, const QStyleOptionGraphicsItem *,
                                     QWidget *) {
  painter->fillRect(rect(), QColor(229, 231, 233));
  QFont font;
  font.setPixelSize(18);
  font.setBold(true);
  painter->setFont(font);
  painter->setPen(QColor(60, 64, 70));
  painter->drawText(QRectF(0, 30, size().width(), 40), Qt::AlignCenter,
                    localizedString(QStringLiteral("Sign in to Weibo")));
}
