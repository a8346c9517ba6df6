/*
 * Checks two hand-offs to other programs: a CallbackListener bound to a local HTTP address, and
 * MailMessage's MIME and mailto forms. In the callback test a raw socket plays the browser. It
 * sends the same request twice with different Host headers and reads each reply until the listener
 * closes the connection. Then it checks that the redirected signal carried one URL per request.
 * The mail test builds one message with picture data and one without, and finds the encoded
 * attachment in the MIME text by searching for the headers around it.
 */
#include "QuillTest.h"
#include "social/CallbackListener.h"
#include "social/MailMessage.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {
// Listens on any local port and returns the one the system assigned; the probe closes when it
// leaves scope, which frees that port for the listener.
quint16 freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  return probe.serverPort();
}
} // namespace

// What leaves Quill for another program: the sign-in callback the browser
// comes back to, and the mail message handed to the mail program.
class SharingHandOffTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  // The browser's request is reported with the host it named, and answered with the page
  // that brings a fragment along.
  void callbackReportsTheBrowsersAddress() {
    const quint16 port = freePort();
    CallbackListener listener;
    QVERIFY(listener.listen(QUrl(QStringLiteral("http://127.0.0.1:%1/en/callback").arg(port))));
    QSignalSpy redirected(&listener, &CallbackListener::redirected);
    // The first Host names the listener's own address and the second names another host on the
    // same port; both requests must get the same kind of answer.
    for (const QByteArray host : {QByteArray("127.0.0.1:") + QByteArray::number(port),
                                  QByteArray("evil.example:") + QByteArray::number(port)}) {
      QTcpSocket browser;
      browser.connectToHost(QHostAddress::LocalHost, port);
      QVERIFY(browser.waitForConnected(3000));
      browser.write("GET /en/callback?oauth_token=a%2Fb HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
      QByteArray page;
      // The wait ends only once the listener closes the connection, so each request gets one whole
      // reply; the readAll after the wait takes any bytes that came in with the close.
      QVERIFY(QTest::qWaitFor([&] {
        page += browser.readAll();
        return browser.state() == QAbstractSocket::UnconnectedState;
      }));
      page += browser.readAll();
      QVERIFY(page.startsWith("HTTP/1.1 200 OK\r\n"));
      QVERIFY(page.contains("location.hash"));
    }
    // Both signals are checked after both exchanges: the %2F in the query must come through still
    // encoded, and the second URL takes its host from the Host header, not from the listener's
    // address.
    QVERIFY(QTest::qWaitFor([&] { return redirected.size() == 2; }));
    QCOMPARE(redirected[0][0].toUrl().toString(QUrl::FullyEncoded),
             QStringLiteral("http://127.0.0.1:%1/en/callback?oauth_token=a%2Fb").arg(port));
    QCOMPARE(redirected[1][0].toUrl().host(), QStringLiteral("evil.example"));
  }

  void callbackNeedsALocalHttpAddress() {
    CallbackListener listener;
    QuillTest::expectLogLine("callback address not served");
    // An https address on another host is refused, and the refusal must be logged with this text.
    QVERIFY(!listener.listen(QUrl(QStringLiteral("https://quill.example/en/callback"))));
  }

  // The picture travels as what it is: JPEG data named "share.jpg" of type "image/jpeg".
  void mailCarriesThePicture() {
    const QByteArray jpeg(300, '\xd8');
    const QByteArray mime =
        MailMessage(QStringLiteral("Quill page"), QStringLiteral("<b>Look</b>"), jpeg).toMime();
    QVERIFY(mime.startsWith("MIME-Version: 1.0\r\nX-Unsent: 1\r\n"));
    QVERIFY(mime.contains("Subject: =?UTF-8?B?" + QByteArray("Quill page").toBase64() + "?="));
    QVERIFY(mime.contains("Content-Type: image/jpeg; name=\"share.jpg\"\r\n"
                          "Content-Disposition: attachment; filename=\"share.jpg\"\r\n"));
    QVERIFY(!mime.contains("share.png"));
    // The encoded body starts after the blank line that ends the attachment's headers and runs up
    // to the next boundary, found as the next "--".
    const qsizetype start = mime.indexOf("\r\n\r\n", mime.indexOf("filename=")) + 4;
    const QByteArray encoded = mime.mid(start, mime.indexOf("--", start) - start);
    // A base64 line holds at most 76 characters, plus the carriage return left before the newline
    // it was split on, which makes 77.
    QVERIFY(encoded.split('\n').first().size() <= 77);
    QCOMPARE(QByteArray::fromBase64(encoded), jpeg);

    // Without picture data, no attachment part is written.
    const QByteArray plain = MailMessage(QStringLiteral("s"), QStringLiteral("b")).toMime();
    QVERIFY(!plain.contains("Content-Disposition"));
    // The mailto form percent-encodes the space, quotes, =, ? and & in subject and body, so none
    // of them can break the query.
    QCOMPARE(MailMessage(QStringLiteral("a b"), QStringLiteral("<a href=\"x?y=1&z\">"))
                 .mailtoURL()
                 .toString(QUrl::FullyEncoded),
             QStringLiteral("mailto:?subject=a%20b&body=%3Ca%20href%3D%22x%3Fy%3D1%26z%22%3E"));
  }
};

QUILL_TEST(SharingHandOffTest)
#include "SharingHandOffTest.moc"
