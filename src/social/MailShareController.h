#pragma once

#include <QImage>
#include <QObject>

// A share by e-mail on the desktop: the message (subject "EMAIL SHARE
// TITLE", the HTML body, the picture as JPEG at quality 80 named
// "share.jpg", encoded on a worker) is written to "share.eml" in the
// temporary folder and opened by the desktop's mail program as a draft. When
// no program takes it, the "mailto:" address with subject and body is opened
// instead (no attachment is possible there). The desktop only says whether a
// program took the message: a taken draft is announced "Email Saved", a
// taken address nothing (the program shows its composer), nothing taken
// "Email Failed"; whether it is sent is the user's business in the mail
// program. Deletes itself when done. Main thread.
class MailShareController : public QObject {
  Q_OBJECT
public:
  explicit MailShareController(const QString &body, const QImage &image = {});

  void sendEMail();

Q_SIGNALS:
  void finished(bool handedOver);

private:
  void handOver(const QByteArray &jpeg);

  QString m_body;
  QImage m_image;
};
