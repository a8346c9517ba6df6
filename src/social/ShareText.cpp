/*
 * Builds the share texts. Each post is a localised recommendation, a space and the short link. The
 * mail body puts the store link in an HTML anchor after the long text.
 */
#include "ShareText.h"

#include "common/Localization.h"

namespace ShareText {
QString storeLink() {
  return QStringLiteral("https://quill-notes.example/app");
}
QString shortLink() {
  return QStringLiteral("https://qnote.example/a");
}

QString longPost() {
  return localizedString(QStringLiteral("Long Share Text")) + QLatin1Char(' ') + shortLink();
}

QString shortPost() {
  return localizedString(QStringLiteral("Short Share Text")) + QLatin1Char(' ') + shortLink();
}

QString mailBody() {
  return localizedString(QStringLiteral("Long Share Text")) +
         QStringLiteral(" <a href=\"%1\">APP Store</a>").arg(storeLink());
}
} // namespace ShareText
