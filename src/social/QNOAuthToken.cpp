/*
 * Reads a token from a form-encoded answer body decoded by OAuthSignature; when a name repeats,
 * its last value wins.
 */
#include "QNOAuthToken.h"

#include "OAuthSignature.h"

QNOAuthToken QNOAuthToken::fromHTTPResponseBody(const QByteArray &body) {
  QNOAuthToken token;
  for (const auto &[name, value] : OAuthSignature::decodePairs(body, false)) {
    if (name == QLatin1String("oauth_token"))
      token.key = value;
    else if (name == QLatin1String("oauth_token_secret"))
      token.secret = value;
    else if (name == QLatin1String("oauth_session_handle"))
      token.sessionHandle = value;
  }
  return token;
}
