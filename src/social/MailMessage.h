#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// An unsent e-mail for the user's mail program: a MIME message (".eml") with
// the subject, an HTML body and, when given, one JPEG picture attached as
// "share.jpg" (type "image/jpeg"), marked as a draft ("X-Unsent: 1"). Where
// no attachment can travel, the "mailto:" address with subject and body. A
// value; any thread.
class MailMessage {
public:
  MailMessage(const QString &subject, const QString &htmlBody, const QByteArray &jpeg = {})
      : m_subject(subject), m_htmlBody(htmlBody), m_jpeg(jpeg) {}

  static QString attachmentName() { return QStringLiteral("share.jpg"); }
  QByteArray toMime() const;
  QUrl mailtoURL() const;

private:
  QString m_subject;
  QString m_htmlBody;
  QByteArray m_jpeg;
};
