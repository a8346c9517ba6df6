/*
 * Builds the draft e-mail in two forms. The first is a multipart/mixed MIME text with a base64
 * HTML part and an optional base64 JPEG part. The second is a mailto address that carries only the
 * subject and body.
 */
#include "MailMessage.h"

#include "OAuthSignature.h"

namespace {
const QByteArray kBoundary = "QuillShare-7f3a9c2e";

// Base64 in lines of 76 characters, as MIME wants them.
QByteArray base64Lines(const QByteArray &data) {
  // Example: 100 bytes give 136 base64 characters, written as one line of 76 and one of 60, each
  // ending in CR LF.
  const QByteArray encoded = data.toBase64();
  QByteArray lines;
  for (qsizetype at = 0; at < encoded.size(); at += 76)
    lines += encoded.mid(at, 76) + "\r\n";
  return lines;
}
} // namespace

QByteArray MailMessage::toMime() const {
  // The subject goes out as a UTF-8 encoded word in base64, so any subject text stays within ASCII
  // header rules.
  QByteArray mime = "MIME-Version: 1.0\r\nX-Unsent: 1\r\nTo: \r\n"
                    "Subject: =?UTF-8?B?" +
                    m_subject.toUtf8().toBase64() +
                    "?=\r\n"
                    "Content-Type: multipart/mixed; boundary=\"" +
                    kBoundary + "\"\r\n\r\n";
  mime += "--" + kBoundary +
          "\r\nContent-Type: text/html; charset=UTF-8\r\n"
          "Content-Transfer-Encoding: base64\r\n\r\n" +
          base64Lines(m_htmlBody.toUtf8());
  if (!m_jpeg.isEmpty()) {
    const QByteArray name = attachmentName().toLatin1();
    mime += "--" + kBoundary + "\r\nContent-Type: image/jpeg; name=\"" + name +
            "\"\r\nContent-Disposition: attachment; filename=\"" + name +
            "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + base64Lines(m_jpeg);
  }
  // The boundary with a trailing "--" closes the multipart body after the last part.
  return mime + "--" + kBoundary + "--\r\n";
}

QUrl MailMessage::mailtoURL() const {
  return QUrl(QStringLiteral("mailto:?subject=") +
                  QString::fromLatin1(OAuthSignature::percentEncode(m_subject)) +
                  QStringLiteral("&body=") +
                  QString::fromLatin1(OAuthSignature::percentEncode(m_htmlBody)),
              QUrl::StrictMode);
}
