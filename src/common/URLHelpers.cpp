/*
 * Finds and checks http(s) addresses and builds query strings from maps.
 */
#include "URLHelpers.h"

#include "Encodings.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

bool isWebAddress(const QUrl &url) {
  const QString scheme = url.scheme();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !url.host().isEmpty();
}

QUrl webAddressAt(const QString &text, qsizetype position) {
  static const QRegularExpression address(
      QStringLiteral(R"(https?://\S+?(?=[.,;:!?)\]"']*(\s|$)))"),
      QRegularExpression::CaseInsensitiveOption);
  for (const QRegularExpressionMatch &match : address.globalMatch(text)) {
    if (position >= match.capturedStart() && position < match.capturedEnd()) {
      const QUrl url(match.captured(), QUrl::StrictMode);
      // If the match that covers position fails strict parsing or has no host, the result is an
      // empty URL; later matches are not tried.
      return isWebAddress(url) ? url : QUrl();
    }
  }
  return {};
}

QString URLStringWithoutQuery(const QString &url) {
  const qsizetype mark = url.indexOf(QLatin1Char('?'));
  return mark < 0 ? url : url.left(mark);
}

QString URLParamstringWithDictionary(const QVariantMap &parameters) {
  QStringList pairs;
  for (auto it = parameters.begin(); it != parameters.end(); ++it) {
    // Numbers, lists and other values that are not text are skipped, not converted.
    if (it.value().typeId() != QMetaType::QString)
      continue;
    pairs << urlEncoded(it.key()) + QLatin1Char('=') + urlEncoded(it.value().toString());
  }
  return pairs.join(QLatin1Char('&'));
}

QString stringByAddingQueryDictionary(const QString &url, const QVariantMap &query) {
  if (query.isEmpty())
    return url;
  QStringList pairs;
  for (auto it = query.begin(); it != query.end(); ++it) {
    QString value = it.value().toString();
    // Only "?" and "=" are escaped here. For example, "a?b=1" with {c: "x=y"} gives
    // "a?b=1&c=x%3Dy".
    value.replace(QLatin1Char('?'), QLatin1String("%3F"))
        .replace(QLatin1Char('='), QLatin1String("%3D"));
    pairs << it.key() + QLatin1Char('=') + value;
  }
  const QChar joiner = url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
  return url + joiner + pairs.join(QLatin1Char('&'));
}
