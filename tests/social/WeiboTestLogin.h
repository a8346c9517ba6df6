#pragma once

#include "social/QNWeiboEngine.h"

#include <memory>

// Weibo engines for tests, with their stored login read (a test's home
// without a session bus keeps logins in its credential file).
namespace WeiboTestLogin {
std::unique_ptr<QNWeiboEngine> engine(const SocialSettings &settings);
// An engine logged in through a fake OAuth host (user "42", token "tok en").
std::unique_ptr<QNWeiboEngine> loggedIn(SocialSettings settings, int expiresIn = 3600);
} // namespace WeiboTestLogin
