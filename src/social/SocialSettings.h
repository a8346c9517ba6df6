#pragma once

#include <QString>
#include <QUrl>

// Where the social clients talk to and who they are, read from the defaults
// ("Library/Preferences/Quill.ini" of the home); a key that is missing or blank
// keeps the built-in value. The callback and redirect addresses are never
// loaded: the sign-in page stops at them and reads the answer from the
// address. A value; any thread.
struct SocialSettings {
  QUrl twitterAPIHost{QStringLiteral("https://api.twitter.com")};       // "twitterAPIHost"
  QUrl twitterUploadHost{QStringLiteral("https://upload.twitter.com")}; // "twitterUploadHost"
  QUrl twitterCallbackURL{QStringLiteral("https://quill-notes.example/en/callback")};
  QString twitterConsumerKey{QStringLiteral("Qu1llN0teTw1tterK3y22c")};
  QString twitterConsumerSecret{QStringLiteral("Qu1llN0teTw1tterC0nsumerS3cretF0rSh4r1ng5")};
  QUrl facebookDialogHost{QStringLiteral("https://m.facebook.com")}; // "facebookDialogHost"
  QUrl facebookAPIHost{QStringLiteral("https://api.facebook.com")};  // "facebookAPIHost"
  QUrl facebookRedirectURL{QStringLiteral("https://quill-notes.example/fb/success")};
  QString facebookAppId{QStringLiteral("184736251093847")};
  QUrl weiboAPIHost{QStringLiteral("https://api.weibo.com")};   // "weiboAPIHost", the "/2/" calls
  QUrl weiboOAuthHost{QStringLiteral("https://api.weibo.com")}; // "weiboOAuthHost", "/oauth2/"
  // "weiboRedirectURI", never loaded: the sign-in page stops at it and takes the code from it.
  QString weiboRedirectURI{QStringLiteral("https://quill-notes.example/weibo/success")};
  QString weiboAppKey{QStringLiteral("2718281828")};                          // "weiboAppKey"
  QString weiboAppSecret{QStringLiteral("9e3779b97f4a7c15f39cc0605cedc834")}; // "weiboAppSecret"
  // "WeiboReader": the excerpt drawer lists the Weibo reader (off unless set true).
  bool weiboReader = false;

  static SocialSettings fromDefaults();
  // The host's address (scheme, host, port) with path.
  static QUrl onHost(QUrl host, const QString &path);
};
