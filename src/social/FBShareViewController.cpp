#include "FBShareViewController.h"

#include "BrowserSignIn.h"
#include "QNFacebookEngine.h"
#include "common/Localization.h"
#include "common/QNAlertCenter.h"
#include "common/UsageAnalytics.h"

#include <QPointer>
#include <memory>

FBShareViewController::FBShareViewController(const QString &text, const QImage &image)
    : SNSShareViewController(text, image, localizedString(QStringLiteral("Facebook Share"))) {}

FBShareViewController::~FBShareViewController() = default;

void FBShareViewController::confirm() {
  if (!m_engine)
    m_engine = new QNFacebookEngine(SocialSettings::fromDefaults(), this);
  sendRequest();
}

void FBShareViewController::sendRequest() {
  if (!m_engine->isRestored()) {
    connect(m_engine, &QNFacebookEngine::restored, this, &FBShareViewController::sendRequest,
            Qt::SingleShotConnection);
    return;
  }
  if (m_engine->isLogined()) {
    send();
    return;
  }
  QPointer<FBShareViewController> self(this);
  QPointer<QNFacebookEngine> engine(m_engine);
  BrowserSignIn::start(
      m_engine->dialogURL(), m_engine->settings().facebookRedirectURL,
      [engine](const QUrl &redirect) { return engine && engine->acceptRedirect(redirect); },
      [self](bool loggedIn) {
        if (!self)
          return;
        if (loggedIn)
          self->send();
        else
          notice(QStringLiteral("Login Failed"));
      });
}

// Straight after a login the token may already count as expired (no lifetime
// given): this share still goes out with it.
void FBShareViewController::send() {
  auto answer = std::make_shared<HttpCall::Answer>();
  QPointer<FBShareViewController> self(this);
  QNAlertCenter::taskWithAlert(
      localizedString(QStringLiteral("Sending")),
      [answer, settings = m_engine->settings(), token = m_engine->accessToken(),
       text = contentText(), picture = shareImage()] {
        *answer = QNFacebookEngine::shareCall(settings, token, text, picture).run();
      },
      [self, answer] {
        if (!QNFacebookEngine::readShareAnswer(*answer)) {
          notice(QStringLiteral("Send Failed"));
          return;
        }
        notice(QStringLiteral("Send Succeed"));
        UsageAnalytics::shared().event(QStringLiteral("share"),
                                       {{QStringLiteral("via"), QStringLiteral("facebook")}});
        if (self)
          self->dismissAnimated(true);
      });
}
