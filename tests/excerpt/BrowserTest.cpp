#include "DrawerWindow.h"
#include "PageServer.h"
#include "QuillTest.h"

#include "common/ExcerptNotifications.h"
#include "common/FolderPaths.h"
#include "common/NotificationCenter.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "common/SceneWidgetOverlay.h"
#include "excerpt/BookmarkAddViewController.h"
#include "excerpt/ExcerptSources.h"
#include "excerpt/LineField.h"
#include "excerpt/ListPanel.h"
#include "excerpt/QNBookmark.h"
#include "excerpt/QNBookmarkManager.h"
#include "excerpt/QNDrawerViewController.h"
#include "excerpt/QNWebView.h"
#include "excerpt/QNWebViewController.h"
#include "excerpt/SourceListViewController.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {
constexpr int kLoadMs = 60000;

const QByteArray kPage = R"(<!DOCTYPE html><html><head><title>Clip page</title></head>
<body style="margin:0; font: 20px sans-serif">
<p id="text" style="position:absolute; left:20px; top:10px; margin:0">Quill clips this paragraph.</p>
<img id="pic" src="/pic.png" style="position:absolute; left:20px; top:100px; width:200px; height:150px">
<img id="bad" src="/bad.png" style="position:absolute; left:300px; top:100px; width:100px; height:100px">
<img id="huge" src="/huge.png" style="position:absolute; left:420px; top:100px; width:100px; height:100px">
<video id="vid" src="/movie.mp4" style="position:absolute; left:20px; top:300px; width:200px; height:150px; background:#333"></video>
<a id="link" href="/second.html" style="position:absolute; left:20px; top:500px">Second page</a>
</body></html>)";

QByteArray png(const QImage &picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return bytes;
}

quint32 crc32(const QByteArray &data) {
  quint32 crc = 0xffffffff;
  for (const char byte : data) {
    crc ^= quint8(byte);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// A PNG whose header claims 20000 by 20000 pixels, with no pixels behind it.
QByteArray hugePngHeader() {
  QByteArray ihdr("IHDR");
  char size[8];
  qToBigEndian<quint32>(20000, size);
  qToBigEndian<quint32>(20000, size + 4);
  ihdr.append(size, 8).append("\x08\x06\x00\x00\x00", 5);
  QByteArray chunk(4, 0);
  qToBigEndian<quint32>(13, chunk.data());
  char crc[4];
  qToBigEndian<quint32>(crc32(ihdr), crc);
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk + ihdr + QByteArray(crc, 4);
}

// The app's sources, the browser opening on start.
QList<GrabSource> sourcesOpening(const QUrl &start) {
  QNWebViewController::setStartPage(start);
  return excerptSources();
}

// The drawer with the browser opened on a page.
struct BrowserScreen : DrawerWindow {
  explicit BrowserScreen(const QUrl &start) : DrawerWindow(sourcesOpening(start)) {
    QNAlertCenter::sharedQNAlertCenter().setScene(&scene);
    browser = static_cast<QNWebViewController *>(drawer->frontViewController());
  }
  ~BrowserScreen() {
    for (QNAlertView *alert : QNAlertCenter::sharedQNAlertCenter().alerts())
      QNAlertCenter::sharedQNAlertCenter().dismissAlert(alert, false);
    QNAlertCenter::sharedQNAlertCenter().setScene(nullptr);
    delete drawer;
  }
  QNWebView *web() const { return browser->webView(); }
  bool waitForLoad() {
    QSignalSpy loaded(web(), &QNWebView::loadFinished);
    return loaded.wait(kLoadMs) && loaded.last().first().toBool();
  }
  QVariant evaluate(const QString &script) {
    QVariant result;
    bool done = false;
    web()->evaluate(script, [&](const QVariant &value) {
      result = value;
      done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, kLoadMs))
      return QVariant();
    return result;
  }
  // A hold at a point of the page (CSS pixels, the same as points at this scale), as the web
  // view's context menu reports it.
  bool holdAt(const QPointF &pagePoint) {
    QSignalSpy answered(web(), &QNWebView::holdAnswered);
    web()->holdAt(pagePoint);
    return answered.wait(kLoadMs) && answered.last().first().toBool();
  }
  void choose(const QString &title) {
    const QRectF row = web()->actionSheet()->rowRect(title);
    QVERIFY2(!row.isEmpty(), qPrintable(title));
    input.tap(row.center());
  }
  QPointF pageToScene(const QPointF &point) const { return web()->mapToScene(point); }

  QNWebViewController *browser = nullptr;
};

struct Posted {
  explicit Posted(const QString &name)
      : observation(name, nullptr, [this](const Notification &note) { notes.append(note); }) {}
  QList<Notification> notes;
  NotificationObservation observation;
};
} // namespace

class BrowserTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() {
    QVERIFY(home.isValid());
    setHomeFolder(home.path());
    setResourceFolder(QUILL_RESOURCE_DIR);
    server.serve("/page.html", "text/html", kPage);
    server.serve("/second.html", "text/html",
                 "<html><head><title>Second</title></head><body>Two</body></html>");
    server.serve("/pic.png", "image/png", png(picture));
    server.serve("/bad.png", "image/png", "this is not a picture");
    server.serve("/huge.png", "image/png", hugePngHeader());
    server.hang("/never.html");
    // WebEngine says once per run how it draws (in software here); that is not a test's warning.
    BrowserScreen first(server.address("/second.html"));
    QVERIFY(first.waitForLoad());
  }
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void thePageLoadsAndEntersTheHistory() {
    BrowserScreen screen(server.address("/page.html"));
    QVERIFY(screen.waitForLoad());
    QCOMPARE(screen.web()->title(), QString("Clip page"));
    QCOMPARE(screen.browser->urlTextField()->text(), server.address("/page.html").toString());
    QCOMPARE(screen.browser->bookmarks().histories().first().toMap().value("title").toString(),
             QString("Clip page"));
    QTRY_VERIFY(screen.web()->overlay()->isLive());
    const QRect placed = screen.web()->webWidget()->geometry();
    QCOMPARE(QRectF(placed), screen.web()->sceneBoundingRect());
  }

  void selectedTextIsClippedAtTheSelection() {
    BrowserScreen screen(server.address("/page.html"));
    QVERIFY(screen.waitForLoad());
    screen.evaluate("var r = document.createRange(); "
                    "r.selectNodeContents(document.getElementById('text')); "
                    "getSelection().removeAllRanges(); getSelection().addRange(r); 1");
    QVERIFY(screen.holdAt(QPointF(40, 20)));
    Posted text(kWebviewExtractTextNotification);
    screen.choose("EXTRACT");
    QTRY_COMPARE_WITH_TIMEOUT(text.notes.size(), 1, kLoadMs);
    QCOMPARE(text.notes.first().object, screen.web());
    QCOMPARE(text.notes.first().userInfo.value(kExcerptTextKey).toString(),
             QString("Quill clips this paragraph."));
    const QPointF position = text.notes.first().userInfo.value(kExcerptPositionKey).toPointF();
    const QRectF paragraph(screen.pageToScene(QPointF(20, 10)), QSizeF(300, 30));
    QVERIFY2(paragraph.contains(position), qPrintable(QString::number(position.x())));
  }

  void nothingSelectedAndNothingUnderTheFingerOpensNoMenu() {
    BrowserScreen screen(server.address("/page.html"));
    QVERIFY(screen.waitForLoad());
    QVERIFY(!screen.holdAt(QPointF(600, 700)));
    QVERIFY(!screen.web()->actionSheet());
  }

  void aHeldPictureIsFetchedWithThePageAsReferrer() {
    BrowserScreen screen(server.address("/page.html"));
    QVERIFY(screen.waitForLoad());
    QVERIFY(screen.holdAt(QPointF(100, 150)));
    QVERIFY(!screen.web()->overlay()->isLive());
    Posted image(kWebviewExtractImageNotification);
    screen.choose("EXTRACT IMG");
    QTRY_COMPARE_WITH_TIMEOUT(image.notes.size(), 1, kLoadMs);
    const QVariantMap info = image.notes.first().userInfo;
    QCOMPARE(info.value(kExcerptImageKey).value<QImage>().size(), picture.size());
    QCOMPARE(info.value(kExcerptImageKey).value<QImage>().pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(info.value(kExcerptFrameInWindowKey).toRectF(),
             QRectF(screen.pageToScene(QPointF(20, 100)), QSizeF(200, 150)));
    QCOMPARE(server.refererOf("/pic.png"), server.address("/page.html").toEncoded());
    QTRY_VERIFY(screen.web()->overlay()->isLive());
  }

  void pictureThatCannotBeHadGivesANotice_data() {
    QTest::addColumn<QPointF>("point");
    QTest::newRow("not a picture") << QPointF(350, 150);
    QTest::newRow("enormous") << QPointF(470, 150);
  }
  void pictureThatCannotBeHadGivesANotice() {
    QFETCH(QPointF, point);
    BrowserScreen screen(server.address("/page.html"));
    QVERIFY(screen.waitForLoad());
    QVERIFY(screen.holdAt(point));
    Posted image(kWebviewExtractImageNotification);
    QuillTest::expectLogLine("web picture: fetch");
    screen.choose("EXTRACT IMG");
    QTRY_VERIFY_WITH_TIMEOUT(!QNAlertCenter::sharedQNAlertCenter().alerts().isEmpty(), kLoadMs);
    QCOMPARE(QNAlertCenter::sharedQNAlertCenter().alerts().first()->tip(),
             QString("Get Image Fail"));
    QVERIFY(image.notes.isEmpty());
  }

  void aHeldVideoIsClippedByItsAddress() {
    BrowserScreen screen(server.address("/page.html"));
    QVERIFY(screen.waitForLoad());
    QVERIFY(screen.holdAt(QPointF(100, 350)));
    Posted video(kWebviewExtractVideoNotification);
    screen.choose("EXTRACT VIDEO");
    QCOMPARE(video.notes.size(), 1);
    const QVariantMap info = video.notes.first().userInfo;
    QCOMPARE(info.value("kVieoURL").toString(), server.address("/movie.mp4").toString());
    QCOMPARE(info.value("kWebPageURL").toString(), server.address("/page.html").toString());
    QCOMPARE(info.value("kWebPageTitle").toString(), QString("Clip page"));
    QCOMPARE(info.value(kExcerptPositionKey).toPointF(), screen.pageToScene(QPointF(100, 350)));
  }

  void typedAddressesLoadAndScriptsAreRefused() {
    BrowserScreen screen(server.address("/page.html"));
    QVERIFY(screen.waitForLoad());
    screen.browser->urlTextField()->setText(
        server.address("/second.html").toString().mid(int(strlen("http://"))));
    screen.browser->go();
    QVERIFY(screen.waitForLoad());
    QCOMPARE(screen.web()->url(), server.address("/second.html"));
    QVERIFY(screen.browser->button("back")->isEnabled());

    screen.browser->urlTextField()->setText("javascript:document.title='owned'");
    screen.browser->go();
    QCOMPARE(QNAlertCenter::sharedQNAlertCenter().alerts().size(), 1);
    QCOMPARE(screen.evaluate("document.title").toString(), QString("Second"));
  }

  void bookmarksAreAddedListedAndDeleted() {
    BrowserScreen screen(server.address("/page.html"));
    QVERIFY(screen.waitForLoad());
    screen.input.tap(screen.browser->button("addBookmark")->sceneBoundingRect().center());
    auto *form = qobject_cast<BookmarkAddViewController *>(screen.browser->popover());
    QVERIFY(form);
    QCOMPARE(form->titleField()->text(), QString("Clip page"));
    QCOMPARE(form->urlField()->text(), server.address("/page.html").toString());
    QVERIFY(!screen.web()->overlay()->isLive());

    form->urlField()->setText("  ");
    screen.input.tap(form->doneRect().center());
    QCOMPARE(QNAlertCenter::sharedQNAlertCenter().alerts().first()->tip(),
             QString("URL CAN'T BE EMPTY"));
    QCOMPARE(screen.browser->popover(), form);
    screen.animations.advance(2000);
    QTRY_VERIFY(QNAlertCenter::sharedQNAlertCenter().alerts().isEmpty());
    form->urlField()->setText("http://kept.test/");
    form->titleField()->setText("");
    screen.input.tap(form->doneRect().center());
    QVERIFY(!screen.browser->popover());
    QCOMPARE(screen.browser->bookmarks().bookmarkAtIndex(0)->title(), QString("http://kept.test/"));

    screen.input.tap(screen.browser->button("bookMark")->sceneBoundingRect().center());
    auto *list = qobject_cast<ListPanel *>(screen.browser->popover());
    QVERIFY(list);
    QCOMPARE(list->rowCount(), 1);
    screen.input.tap(list->deleteRect(0).center());
    QCOMPARE(list->rowCount(), 0);
    QCOMPARE(QNBookmarkManager(QNBookmarkManager::defaultPath()).bookmarkCount(), 0);
  }

  void typingCompletesFromTheHistory() {
    BrowserScreen screen(server.address("/page.html"));
    QVERIFY(screen.waitForLoad());
    LineField *field = screen.browser->urlTextField();
    field->setFocus();
    field->setText("nowhere");
    QVERIFY(!screen.browser->popover());
    field->setText("page.html");
    auto *list = qobject_cast<ListPanel *>(screen.browser->popover());
    QVERIFY(list);
    QCOMPARE(list->rowCount(), 1);
    screen.input.tap(list->rowRect(0).center());
    QVERIFY(!screen.browser->popover());
    QVERIFY(screen.waitForLoad());
    QCOMPARE(screen.web()->url(), server.address("/page.html"));
  }

  void aPageThatNeverFinishesLeavesTheBrowserWorking() {
    BrowserScreen screen(server.address("/never.html"));
    QSignalSpy loaded(screen.web(), &QNWebView::loadFinished);
    QTest::qWait(300);
    screen.browser->urlTextField()->setText(server.address("/second.html").toString());
    screen.browser->go();
    QVERIFY(screen.waitForLoad());
    QCOMPARE(screen.web()->title(), QString("Second"));
  }

private:
  QTemporaryDir home;
  PageServer server;
  QImage picture = [] {
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    return red;
  }();
};

QUILL_TEST(BrowserTest)
#include "BrowserTest.moc"
