/*
 * Plays the receiving side of OAuth request signing for tests. headerParameters splits an
 * Authorization header of the form OAuth key="value", ... into decoded pairs. signedCorrectly
 * drops oauth_signature and realm from those pairs and adds the query's pairs and any form-body
 * pairs. It then builds the base string, signs it with the given secrets and compares the result
 * with the signature that was sent.
 */
#pragma once

#include "FakeHttpServer.h"
#include "social/OAuthSignature.h"

#include <QMap>
#include <QUrl>

// What a service does with an OAuth request it receives: reads the
// Authorization header and checks its signature with the secrets it knows.
namespace SignatureCheck {
inline QMap<QString, QString> headerParameters(const QByteArray &header) {
  QMap<QString, QString> params;
  if (!header.startsWith("OAuth "))
    return params;
  // Each part must read key="value" with a non-empty key; the value lies between the quotes, e.g.
  // for oauth_nonce="ab" equals is 11, the size is 16, and mid(13, 2) gives ab.
  for (const QByteArray &part : header.mid(6).split(',')) {
    const QByteArray trimmed = part.trimmed();
    const qsizetype equals = trimmed.indexOf('=');
    if (equals > 0 && trimmed.endsWith('"'))
      params.insert(QString::fromLatin1(trimmed.left(equals)),
                    QString::fromUtf8(QByteArray::fromPercentEncoding(
                        trimmed.mid(equals + 2, trimmed.size() - equals - 3))));
  }
  return params;
}

inline bool signedCorrectly(const FakeHttpServer::Request &request, const QUrl &server,
                            const QString &consumerSecret, const QString &tokenSecret) {
  QMap<QString, QString> header = headerParameters(request.headers.value("authorization"));
  const QString signature = header.take(QStringLiteral("oauth_signature"));
  header.remove(QStringLiteral("realm"));
  OAuthSignature::Parameters params;
  for (auto it = header.cbegin(); it != header.cend(); ++it)
    params.append({it.key(), it.value()});
  // A relative target is resolved against the server, so the base string gets the full address.
  const QUrl address = server.resolved(QUrl(QString::fromLatin1(request.target)));
  params += OAuthSignature::decodePairs(address.query(QUrl::FullyEncoded).toLatin1(), false);
  // The body counts toward the signature only when it is sent as a URL-encoded form.
  if (request.headers.value("content-type").startsWith("application/x-www-form-urlencoded"))
    params += OAuthSignature::decodePairs(request.body, true);
  const QByteArray base = OAuthSignature::baseString(request.method, address, params);
  // A missing or empty signature always fails, whatever the comparison would give.
  return !signature.isEmpty() &&
         OAuthSignature::sign(base, consumerSecret, tokenSecret) == signature.toLatin1();
}
} // namespace SignatureCheck
