#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>

// An error of the Weibo client. Its own errors have the domain
// "WeiBoSDKErrorDomain": 100 the service answered with an error (userInfo
// holds the answer's error object), 101 with "WeiBoSDKErrorCodeKey" "200"
// (the answer was no JSON), "203" (login failed) or "204" (login cancelled),
// 203 a call needing a login was made without one, 204 the call was
// cancelled. Failed connections have the domain "QNetworkReply" and the
// reply's error as code.
struct QNWeiboError {
  static inline const QString kDomain = QStringLiteral("WeiBoSDKErrorDomain");
  static inline const QString kCodeKey = QStringLiteral("WeiBoSDKErrorCodeKey");
  enum Code { APIError = 100, SDKError = 101, NotAuthorized = 203, Cancelled = 204 };

  QString domain = kDomain;
  int code = 0;
  QVariantMap userInfo;

  static QNWeiboError sdk(const char *subCode) {
    return {kDomain, SDKError, {{kCodeKey, QString::fromLatin1(subCode)}}};
  }
  bool isCancel() const { return domain == kDomain && code == Cancelled; }
};

Q_DECLARE_METATYPE(QNWeiboError)
