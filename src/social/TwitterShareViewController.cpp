#include "TwitterShareViewController.h"

#include "QNOAuthLogin.h"
#include "QNTwitterEngine.h"
#include "SharePicture.h"
#include "common/Localization.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/UsageAnalytics.h"

#include <QPointer>
#include <memory>

TwitterShareViewController::TwitterShareViewController(const QString &text, const QImage &image)
    : SNSShareViewController(text + QStringLiteral(" @QuillNote "), image,
                             localizedString(QStringLiteral("Twitter Share"))) {}

TwitterShareViewController::~TwitterShareViewController() = default;

void TwitterShareViewController::confirm() {
  if (remainingCount() < 0) {
    notice(QStringLiteral("Message Too Long"));
    return;
  }
  if (!m_engine)
    m_engine = new QNTwitterEngine(SocialSettings::fromDefaults(), this);
  sendRequest();
}

void TwitterShareViewController::sendRequest() {
  if (!m_engine->isRestored()) {
    connect(m_engine, &QNOAuthEngine::restored, this, &TwitterShareViewController::sendRequest,
            Qt::SingleShotConnection);
    return;
  }
  if (m_engine->isLogined()) {
    send();
    return;
  }
  QPointer<TwitterShareViewController> self(this);
  QNOAuthLogin::logIn(m_engine, [self](bool loggedIn) {
    if (!self)
      return;
    if (loggedIn)
      self->sendRequest();
    else
      QNAlertView::alertWithTitle(localizedString(QStringLiteral("Login Failed")), QString(),
                                  QNAlertTypeNotice);
  });
}

void TwitterShareViewController::send() {
  auto answer = std::make_shared<HttpCall::Answer>();
  QPointer<TwitterShareViewController> self(this);
  QNAlertCenter::taskWithAlert(
      localizedString(QStringLiteral("Sending")),
      [answer, settings = m_engine->settings(), consumer = m_engine->consumer(),
       token = m_engine->accessToken(), text = contentText(), picture = shareImage()] {
        const QByteArray jpeg = SharePicture::jpeg(picture, 50);
        *answer = QNTwitterEngine::statusCall(settings, consumer, token, text, jpeg).run();
      },
      [self, answer] {
        const QNTwitterEngine::StatusOutcome outcome = QNTwitterEngine::readStatusAnswer(*answer);
        if (outcome.sent) {
          notice(QStringLiteral("Send Succeed"));
          UsageAnalytics::shared().event(QStringLiteral("share"),
                                         {{QStringLiteral("via"), QStringLiteral("twitter")}});
          if (self)
            self->dismissAnimated(true);
        } else if (!outcome.serverError.isEmpty()) {
          QNAlertView::alertWithTitle(localizedString(QStringLiteral("TIP")), outcome.serverError,
                                      QNAlertTypeNotice);
        } else {
          notice(QStringLiteral("Send Failed"));
        }
      });
}
