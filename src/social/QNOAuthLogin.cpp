/*
 * Runs the OAuth sign-in as a chain of callbacks: a request-token task behind a waiting alert, a
 * SignInPanel on the authorisation page, then an access-token task. Each hop holds the engine and
 * scene through QPointer, so a destroyed object ends the chain with done(false). Each token
 * travels in a shared_ptr, filled by the worker lambda and read by the main-thread lambda.
 */
#include "QNOAuthLogin.h"

#include "QNOAuthEngine.h"
#include "SignInPanel.h"
#include "common/Localization.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"

#include <QGraphicsScene>
#include <QPointer>
#include <memory>

namespace {
using Done = std::function<void(bool)>;

// The call is built here on the main thread and copied into the worker lambda, so the worker never
// touches the engine. The engine must still exist at this point.
void loadAccessToken(QPointer<QNOAuthEngine> engine, Done done) {
  auto token = std::make_shared<QNOAuthToken>();
  QNAlertCenter::taskWithAlert(
      localizedString(QStringLiteral("Requesting Access Token")),
      [call = engine->accessTokenCall(), token] { *token = QNOAuthEngine::loadToken(call); },
      [engine, token, done] { done(engine && engine->setAccessToken(*token)); });
}
} // namespace

namespace QNOAuthLogin {
void logIn(QGraphicsScene *scene, QNOAuthEngine *engine, Done done) {
  auto token = std::make_shared<QNOAuthToken>();
  QPointer<QNOAuthEngine> guarded(engine);
  QPointer<QGraphicsScene> guardedScene(scene);
  QNAlertCenter::taskWithAlert(
      localizedString(QStringLiteral("Requesting Tokens")),
      [call = engine->requestTokenCall(), token] { *token = QNOAuthEngine::loadToken(call); },
      [guarded, guardedScene, token, done] {
        // With no scene, the panel has nowhere to appear, so the sign-in ends without an alert.
        if (!guardedScene) {
          done(false);
          return;
        }
        // An empty token from loadToken() and a destroyed engine both end here, and both show the
        // alert.
        if (!guarded || !guarded->setRequestToken(*token)) {
          QNAlertView::alertWithTitle(localizedString(QStringLiteral("TIP")),
                                      localizedString(QStringLiteral("Request Token Failed")),
                                      QNAlertTypeNotice);
          done(false);
          return;
        }
        SignInPanel::start(
            guardedScene, guarded->authorizationPage(), guarded->endpoints().authorizeCallbackURL,
            [guarded](const QUrl &redirect) {
              // Once the engine is gone, no redirect is accepted.
              return guarded && guarded->acceptsCallback(redirect);
            },
            [guarded, done](bool authorised) {
              // A refusal, a closed panel or a lost engine reports false without starting the
              // access-token leg.
              if (!authorised || !guarded)
                done(false);
              else
                loadAccessToken(guarded, done);
            });
      });
}
} // namespace QNOAuthLogin
