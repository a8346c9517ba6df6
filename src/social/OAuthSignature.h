#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

// The HMAC-SHA1 signing of OAuth 1.0: the percent-encoding, the normalised
// parameter text, the signature base string and the signature. Pure functions
// of their values; any thread.
namespace OAuthSignature {
using Parameter = std::pair<QString, QString>;
using Parameters = QList<Parameter>;

// UTF-8, every byte escaped except letters, digits and "-", ".", "_", "~".
QByteArray percentEncode(const QString &text);
// Name and value pairs of a query or form text split at "&" and "=", each side
// percent-decoded; a "+" in form text stands for a space.
Parameters decodePairs(const QByteArray &text, bool plusIsSpace);
// The pairs encoded, sorted by name and then by value, joined as
// "name=value&...".
QByteArray normalizedParameters(const Parameters &parameters);
// METHOD "&" encoded address without query or fragment "&" encoded
// normalised parameters.
QByteArray baseString(const QByteArray &method, const QUrl &url, const Parameters &parameters);
// Base64 of the HMAC-SHA1 of base under the key "consumerSecret&tokenSecret"
// (each side percent-encoded).
QByteArray sign(const QByteArray &base, const QString &consumerSecret, const QString &tokenSecret);
} // namespace OAuthSignature
