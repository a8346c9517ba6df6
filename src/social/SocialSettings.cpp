/*
 * Reads the social clients' settings from an INI file in the library folder. Each key overrides
 * the struct's built-in value only when it holds non-blank text, or, for addresses, a strictly
 * parsed URL with a host. A missing, blank or malformed entry leaves the default untouched, and
 * onHost builds endpoint addresses from a stored host.
 */
#include "SocialSettings.h"

#include "common/FolderPaths.h"

#include <QSettings>

namespace {
// Surrounding whitespace is trimmed first, so an absent key or one holding only spaces gives empty
// text and leaves value as it was.
void readText(const QSettings &settings, const char *key, QString &value) {
  const QString read = settings.value(QLatin1String(key)).toString().trimmed();
  if (!read.isEmpty())
    value = read;
}

void readAddress(const QSettings &settings, const char *key, QUrl &value) {
  QString text;
  readText(settings, key, text);
  // Text with no scheme, such as a bare host name, parses with an empty host and is rejected like
  // invalid text.
  const QUrl read(text, QUrl::StrictMode);
  if (read.isValid() && !read.host().isEmpty())
    value = read;
}
} // namespace

SocialSettings SocialSettings::fromDefaults() {
  const QSettings settings(libraryPathWithName(QStringLiteral("Preferences/Quill.ini")),
                           QSettings::IniFormat);
  SocialSettings values;
  readAddress(settings, "twitterAPIHost", values.twitterAPIHost);
  readAddress(settings, "twitterUploadHost", values.twitterUploadHost);
  readAddress(settings, "twitterCallbackURL", values.twitterCallbackURL);
  readText(settings, "twitterConsumerKey", values.twitterConsumerKey);
  readText(settings, "twitterConsumerSecret", values.twitterConsumerSecret);
  readAddress(settings, "facebookDialogHost", values.facebookDialogHost);
  readAddress(settings, "facebookAPIHost", values.facebookAPIHost);
  readAddress(settings, "facebookRedirectURL", values.facebookRedirectURL);
  readText(settings, "facebookAppId", values.facebookAppId);
  readAddress(settings, "weiboAPIHost", values.weiboAPIHost);
  readAddress(settings, "weiboOAuthHost", values.weiboOAuthHost);
  readText(settings, "weiboRedirectURI", values.weiboRedirectURI);
  readText(settings, "weiboAppKey", values.weiboAppKey);
  readText(settings, "weiboAppSecret", values.weiboAppSecret);
  // Unlike the keys above, a missing key means false rather than the struct's default, and any
  // present value goes through toBool.
  values.weiboReader = settings.value(QStringLiteral("WeiboReader"), false).toBool();
  return values;
}

// Only the path and query are replaced; scheme, host, port, user info and any fragment stay as
// host had them.
QUrl SocialSettings::onHost(QUrl host, const QString &path) {
  host.setPath(path);
  host.setQuery(QString());
  return host;
}
