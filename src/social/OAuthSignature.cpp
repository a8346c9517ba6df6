/*
 * Implements the signing steps as free functions that feed one another. decodePairs reads answer
 * texts, normalizedParameters and baseString build the text to sign, and sign turns that text into
 * the signature.
 */
#include "OAuthSignature.h"

#include <QMessageAuthenticationCode>

#include <algorithm>

namespace OAuthSignature {

QByteArray percentEncode(const QString &text) {
  // QUrl leaves exactly the unreserved set (letters, digits, "-._~") alone.
  return QUrl::toPercentEncoding(text);
}

Parameters decodePairs(const QByteArray &text, bool plusIsSpace) {
  Parameters pairs;
  for (const QByteArray &pair : text.split('&')) {
    // Empty pieces, from "&&" or a trailing "&", produce no pair. A piece without "=" gives an
    // empty value.
    if (pair.isEmpty())
      continue;
    const qsizetype equals = pair.indexOf('=');
    QByteArray name = equals < 0 ? pair : pair.left(equals);
    QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
    // Plus signs are replaced before percent-decoding, so an encoded "%2B" still decodes to a
    // literal plus.
    if (plusIsSpace) {
      name.replace('+', ' ');
      value.replace('+', ' ');
    }
    pairs.append({QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                  QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
  }
  return pairs;
}

QByteArray normalizedParameters(const Parameters &parameters) {
  QList<std::pair<QByteArray, QByteArray>> encoded;
  encoded.reserve(parameters.size());
  for (const auto &[name, value] : parameters)
    encoded.append({percentEncode(name), percentEncode(value)});
  // Sorting the encoded byte pairs orders them by encoded name, then by encoded value. For
  // example, ("b","2") and ("a b","1") join as "a%20b=1&b=2".
  std::sort(encoded.begin(), encoded.end());
  QByteArray joined;
  for (const auto &[name, value] : std::as_const(encoded)) {
    if (!joined.isEmpty())
      joined += '&';
    joined += name + '=' + value;
  }
  return joined;
}

QByteArray baseString(const QByteArray &method, const QUrl &url, const Parameters &parameters) {
  QUrl bare = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
  // The scheme's own port is left out of the signed address.
  const int defaultPort = bare.scheme() == QLatin1String("https") ? 443 : 80;
  if (bare.port() == defaultPort)
    bare.setPort(-1);
  const QString address = bare.toString(QUrl::FullyEncoded);
  // The address and the joined parameters are encoded once more, so their "%", "&" and "=" become
  // "%25", "%26" and "%3D".
  return method.toUpper() + '&' + percentEncode(address) + '&' +
         percentEncode(QString::fromLatin1(normalizedParameters(parameters)));
}

QByteArray sign(const QByteArray &base, const QString &consumerSecret, const QString &tokenSecret) {
  const QByteArray key = percentEncode(consumerSecret) + '&' + percentEncode(tokenSecret);
  return QMessageAuthenticationCode::hash(base, key, QCryptographicHash::Sha1).toBase64();
}

} // namespace OAuthSignature
