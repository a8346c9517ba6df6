/*
 * Builds the excerpt drawer's "Twitter" entry. Each time the drawer opens it, a fresh engine is
 * made from the settings callback. Once the engine has read its stored login, the drawer gets
 * either a timeline page sharing that engine or the sign-in page.
 */
#include "TwitterSource.h"

#include "QNTwitterEngine.h"
#include "TwitterViewController.h"
#include "excerpt/QNDrawerViewController.h"

#include <QPointer>

GrabSource twitterSource(std::function<SocialSettings()> settings,
                         OAuthLoginController::LogIn logIn) {
  return {QStringLiteral("Twitter"), [settings, logIn](QNDrawerViewController &drawer) {
            // settings() is called on every opening, so changed settings apply the next time. The
            // shared engine stays alive through the captured open lambda until a page holds it.
            auto engine = std::make_shared<QNTwitterEngine>(settings());
            // The stored login is read in the background; the page is chosen once it is known.
            QPointer<QNDrawerViewController> in(&drawer);
            auto open = [in, engine, logIn] {
              // The drawer went away while the stored login was still being read.
              if (!in)
                return;
              if (engine->isLogined()) {
                auto *timeline = new TwitterViewController(logIn);
                timeline->setTwitterEngine(engine);
                in->pushController(timeline, nullptr);
              } else {
                in->pushController(new OAuthLoginController(engine, logIn), nullptr);
              }
            };
            // If the login is already restored, the page is pushed at once. Otherwise a
            // single-shot connection with the drawer as context waits for it, and the connection
            // is dropped if the drawer is destroyed first.
            if (engine->isRestored())
              open();
            else
              QObject::connect(engine.get(), &QNOAuthEngine::restored, &drawer, open,
                               Qt::SingleShotConnection);
          }};
}
