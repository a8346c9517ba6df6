/*
 * Builds MailMessage values and checks their MIME text and their mailto address.
 */
#include "social/MailMessage.h"
#include "QuillTest.h"

#include <QTest>

// The mail message handed to the mail program.
class MailMessageTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  // The picture travels as what it is: JPEG data named "share.jpg" of type "image/jpeg".
  void mailCarriesThePicture() {
    // Any bytes will do here, because they are only base64-encoded and compared back byte for
    // byte.
    const QByteArray jpeg(300, '\xd8');
    const QByteArray mime =
        MailMessage(QStringLiteral("Quill page"), QStringLiteral("<b>Look</b>"), jpeg).toMime();
    QVERIFY(mime.startsWith("MIME-Version: 1.0\r\nX-Unsent: 1\r\n"));
    QVERIFY(mime.contains("Subject: =?UTF-8?B?" + QByteArray("Quill page").toBase64() + "?="));
    QVERIFY(mime.contains("Content-Type: image/jpeg; name=\"share.jpg\"\r\n"
                          "Content-Disposition: attachment; filename=\"share.jpg\"\r\n"));
    QVERIFY(!mime.contains("share.png"));
    // The attachment body runs from the blank line after its filename header to the next
    // boundary's leading dashes.
    const qsizetype start = mime.indexOf("\r\n\r\n", mime.indexOf("filename=")) + 4;
    const QByteArray encoded = mime.mid(start, mime.indexOf("--", start) - start);
    // The base64 is wrapped; the first line, split at '\n', keeps its '\r', hence 76 + 1.
    QVERIFY(encoded.split('\n').first().size() <= 77);
    QCOMPARE(QByteArray::fromBase64(encoded), jpeg);

    // With no picture data, no attachment part is written.
    const QByteArray plain = MailMessage(QStringLiteral("s"), QStringLiteral("b")).toMime();
    QVERIFY(!plain.contains("Content-Disposition"));
    // Both the subject and the body are percent-encoded, including & = ? and quotes, so the body
    // cannot add query fields.
    QCOMPARE(MailMessage(QStringLiteral("a b"), QStringLiteral("<a href=\"x?y=1&z\">"))
                 .mailtoURL()
                 .toString(QUrl::FullyEncoded),
             QStringLiteral("mailto:?subject=a%20b&body=%3Ca%20href%3D%22x%3Fy%3D1%26z%22%3E"));
  }
};

QUILL_TEST(MailMessageTest)
#include "MailMessageTest.moc"
