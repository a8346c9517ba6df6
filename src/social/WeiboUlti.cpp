/*
 * Builds the address and form strings of Weibo calls: values are percent-encoded as UTF-8, string
 * parameters are joined as name=value pairs, and GET calls carry them after the base address.
 */
#include "WeiboUlti.h"

#include <QStringList>

namespace WeiboUlti {
QString WBUrlEncodeString(const QString &text) {
  // Unreserved characters stay as they are, except "~", named here to be escaped.
  return QString::fromLatin1(text.toUtf8().toPercentEncoding(QByteArray(), QByteArrayLiteral("~")));
}

QString WBParamstringWithDictionary(const WeiboParams &params) {
  QStringList pairs;
  for (const auto &[name, value] : params) {
    // Entries of any other type are dropped, so a number must be passed as text to be sent.
    if (value.typeId() == QMetaType::QString)
      pairs.append(name + QLatin1Char('=') + WBUrlEncodeString(value.toString()));
  }
  return pairs.join(QLatin1Char('&'));
}

QString WBRequestURLWithBaseURL(const QString &base, const WeiboParams &params,
                                const QString &httpMethod) {
  if (httpMethod != QLatin1String("GET"))
    return base;
  const QLatin1Char separator(base.contains(QLatin1Char('?')) ? '&' : '?');
  return base + separator + WBParamstringWithDictionary(params);
}
} // namespace WeiboUlti
