/*
 * Builds Weibo engines for tests. engine() expects the file-credentials log line and waits up to
 * ten seconds for the stored login to be read. loggedIn() points the OAuth host at a fake server,
 * exchanges a code, then waits for a user ID and one answer from that server.
 */
#include "WeiboTestLogin.h"

#include "FakeHttpServer.h"
#include "QuillTest.h"

#include <QTest>

namespace WeiboTestLogin {
std::unique_ptr<QNWeiboEngine> engine(const SocialSettings &settings) {
  QuillTest::expectLogLine("no keychain, credentials kept in a file");
  auto made = std::make_unique<QNWeiboEngine>(settings);
  if (!QTest::qWaitFor([&] { return made->isRestored(); }, 10000))
    qFatal("stored login never read");
  return made;
}

std::unique_ptr<QNWeiboEngine> loggedIn(SocialSettings settings, int expiresIn) {
  // %1 takes expiresIn, so the token lifetime is the caller's; the default of 3600 gives one hour.
  FakeHttpServer oauth(QStringLiteral(R"({"access_token":"tok en","uid":"42","expires_in":%1})")
                           .arg(expiresIn)
                           .toUtf8());
  settings.weiboOAuthHost = oauth.address();
  auto made = engine(settings);
  made->requestAccessTokenWithAuthorizeCode(QStringLiteral("c0de"));
  if (!QTest::qWaitFor([&] { return !made->userID().isEmpty(); }, 5000) || !oauth.waitForAnswers(1))
    qFatal("login never finished");
  return made;
}
} // namespace WeiboTestLogin
