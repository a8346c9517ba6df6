#include "TypedAddress.h"

#include "common/URLHelpers.h"

#include <QRegularExpression>
#include <QUrl>

namespace {
// "name:" at the start, unless what follows the colon is a port ("localhost:8080").
bool hasScheme(const QString &text) {
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
  return scheme.match(text).hasMatch();
}
} // namespace

QUrl portalHomePage() {
  return QUrl(QStringLiteral("http://www.wikipedia.org/"));
}

QUrl addressFromTypedText(const QString &text) {
  const QString typed = text.trimmed();
  if (typed.isEmpty())
    return portalHomePage();
  const QUrl url(hasScheme(typed) ? typed : QStringLiteral("http://") + typed, QUrl::TolerantMode);
  return isWebAddress(url) ? url : QUrl();
}
