/*
 * The Twitter version of SNSShareViewController. It appends a fixed mention to the text and
 * creates the engine on the first confirm. It answers the base class's restore, login and send
 * hooks with that engine. Sending encodes the picture and runs the status call inside
 * sendInBackground's first function, then reports the outcome through sendFinished.
 */
#include "TwitterShareViewController.h"

#include "QNOAuthLogin.h"
#include "QNTwitterEngine.h"
#include "SharePicture.h"
#include "common/Localization.h"

TwitterShareViewController::TwitterShareViewController(const QString &text, const QImage &image)
    : SNSShareViewController(text + QStringLiteral(" @QuillNote "), image,
                             localizedString(QStringLiteral("Twitter Share"))) {}

TwitterShareViewController::~TwitterShareViewController() = default;

void TwitterShareViewController::confirm() {
  // A negative remaining count means the text is over the limit; nothing is sent and no engine is
  // created.
  if (remainingCount() < 0) {
    notice(QStringLiteral("Message Too Long"));
    return;
  }
  if (!m_engine)
    m_engine = new QNTwitterEngine(SocialSettings::fromDefaults(), this);
  sendRequest();
}

bool TwitterShareViewController::isClientRestored() const {
  // These hooks dereference m_engine, so they rely on confirm having created it before
  // sendRequest.
  return m_engine->isRestored();
}

void TwitterShareViewController::whenClientRestored(std::function<void()> then) {
  // The connection is single-shot, so then runs once, on the next restored signal only.
  connect(m_engine, &QNOAuthEngine::restored, this, then, Qt::SingleShotConnection);
}

bool TwitterShareViewController::isClientLoggedIn() const {
  return m_engine->isLogined();
}

void TwitterShareViewController::logIn(std::function<void(bool)> done) {
  QNOAuthLogin::logIn(scene(), m_engine, std::move(done));
}

void TwitterShareViewController::send() {
  sendInBackground(
      [settings = m_engine->settings(), consumer = m_engine->consumer(),
       token = m_engine->accessToken(), text = contentText(), picture = shareImage()] {
        const QByteArray jpeg = SharePicture::jpeg(picture, 50);
        return QNTwitterEngine::statusCall(settings, consumer, token, text, jpeg).run();
      },
      [this](const HttpCall::Answer &answer) {
        const QNTwitterEngine::StatusOutcome outcome = QNTwitterEngine::readStatusAnswer(answer);
        sendFinished(outcome.sent, QStringLiteral("twitter"),
                     outcome.serverError.isEmpty() ? localizedString(QStringLiteral("Send Failed"))
                                                   : outcome.serverError);
      });
}
