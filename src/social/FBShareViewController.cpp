/*
 * Posts the composer's text and picture to Facebook by supplying the steps the shared composer
 * base class asks for: waiting for the stored login, signing in through a panel, and sending. The
 * engine is created on the first confirm and reused by later ones. Each override below
 * dereferences m_engine, so confirm must have run before any of them.
 */
#include "FBShareViewController.h"

#include "QNFacebookEngine.h"
#include "SignInPanel.h"
#include "common/Localization.h"

#include <QPointer>

FBShareViewController::FBShareViewController(const QString &text, const QImage &image)
    : SNSShareViewController(text, image, localizedString(QStringLiteral("Facebook Share"))) {}

FBShareViewController::~FBShareViewController() = default;

void FBShareViewController::confirm() {
  if (!m_engine)
    m_engine = new QNFacebookEngine(SocialSettings::fromDefaults(), this);
  sendRequest();
}

bool FBShareViewController::isClientRestored() const {
  return m_engine->isRestored();
}

void FBShareViewController::whenClientRestored(std::function<void()> then) {
  connect(m_engine, &QNFacebookEngine::restored, this, then, Qt::SingleShotConnection);
}

bool FBShareViewController::isClientLoggedIn() const {
  return m_engine->isLogined();
}

void FBShareViewController::logIn(std::function<void(bool)> done) {
  // The guarded pointer makes the redirect check answer false if the engine has been deleted
  // before the panel reports a redirect.
  SignInPanel::start(
      scene(), m_engine->dialogURL(), m_engine->settings().facebookRedirectURL,
      [engine = QPointer(m_engine)](const QUrl &redirect) {
        return engine && engine->acceptRedirect(redirect);
      },
      std::move(done));
}

void FBShareViewController::send() {
  // The first function receives by-value copies of the settings, token, text and picture, so while
  // it runs it reads nothing from the engine.
  sendInBackground(
      [settings = m_engine->settings(), token = m_engine->accessToken(), text = contentText(),
       picture = shareImage()] {
        return QNFacebookEngine::shareCall(settings, token, text, picture).run();
      },
      [this](const HttpCall::Answer &answer) {
        sendFinished(QNFacebookEngine::readShareAnswer(answer), QStringLiteral("facebook"),
                     localizedString(QStringLiteral("Send Failed")));
      });
}
