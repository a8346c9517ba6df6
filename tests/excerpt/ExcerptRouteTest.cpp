#include "EditorScreen.h"
#include "ManualAnimationDriver.h"
#include "QuillTest.h"

#include "common/ExcerptNotifications.h"
#include "common/NotificationCenter.h"
#include "common/QNButton.h"
#include "editor/EditorBar.h"
#include "editor/ExcerptRoute.h"
#include "editor/NotePageController.h"
#include "editor/NotePageView.h"
#include "editor/PhotoTool.h"
#include "editor/PhotoWidget.h"
#include "editor/TextWidget.h"
#include "editor/VideoWidget.h"
#include "excerpt/QNDrawerViewController.h"
#include "excerpt/QNWebViewController.h"
#include "sketch/UndoManager.h"
#include "store/VideoWidgetData.h"

#include <QAbstractTextDocumentLayout>
#include <QGraphicsTextItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {
template <typename T> QList<T *> onPage(NotePageView *page) {
  QList<T *> found;
  for (NoteBookWidget *widget : page->widgets()) {
    if (auto *kind = qobject_cast<T *>(widget))
      found.append(kind);
  }
  return found;
}

QPointF pageCenterInScene(NotePageView *page) {
  return page->mapToScene(page->boundingRect().center());
}

QPointF sceneCenter(const NoteBookWidget *widget) {
  return widget->mapToScene(widget->boundingRect().center());
}

// The middle of the character at index of a one-line box, in scene coordinates.
QPointF characterInScene(const TextWidget *box, int index) {
  const QTextBlock block = box->textView()->document()->firstBlock();
  const QTextLine line = block.layout()->lineForTextPosition(index);
  const qreal x = (line.cursorToX(index) + line.cursorToX(index + 1)) / 2;
  const QPointF inBlock(x, line.y() + line.height() / 2);
  const QPointF blockOrigin =
      box->textView()->document()->documentLayout()->blockBoundingRect(block).topLeft();
  return box->textView()->mapToScene(blockOrigin + block.layout()->position() + inBlock);
}
} // namespace

class ExcerptRouteTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() {
    // No page is loaded: these tests are about the editor's side.
    QNWebViewController::setStartPage(QUrl());
    // WebEngine says once per run, as its first view shows, how it draws (in software here).
    EditorScreen first(home.path());
    first.tap(first.editor->item(EditorBar::kExcerptTag));
    animations.advance(1000);
    QTest::qWait(500);
  }
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    QVERIFY(home.isValid());
  }

  void theExcerptButtonOpensTheDrawerWithTheBrowser() {
    EditorScreen screen(home.path());
    screen.tap(screen.editor->item(EditorBar::kExcerptTag));
    animations.advance(1000);
    QNDrawerViewController *drawer = screen.editor->excerptRoute()->drawer();
    QVERIFY(drawer && drawer->showing() && drawer->isVisible());
    QVERIFY(qobject_cast<QNWebViewController *>(drawer->frontViewController()));
    QCOMPARE(drawer->cardRect(drawer->frontViewController()).width(), 620.0);
    QCOMPARE(drawer->leftViewController()->x(), 0.0);
    QuillTest::keepSnapshot(screen.render(), "excerpt-drawer-open");
  }

  // A text clip of several lines flies from its position onto the middle of the page as one
  // 500-point-wide box that fits its text; undo takes it off, redo brings it back.
  void aTextClipLandsOnThePageUndoably() {
    EditorScreen screen(home.path());
    screen.tap(screen.editor->item(EditorBar::kExcerptTag));
    animations.advance(1000);
    NotificationCenter::defaultCenter().postNotification(
        kWebviewExtractTextNotification, nullptr,
        {{kExcerptTextKey, "First line of the clip\nand the second"},
         {kExcerptPositionKey, QPointF(400, 300)}});
    ExcerptRoute *route = screen.editor->excerptRoute();
    QCOMPARE(route->inFlight().size(), 1);
    QCOMPARE(sceneCenter(route->inFlight().first()), QPointF(400, 300));
    QVERIFY(onPage<TextWidget>(screen.page()).isEmpty());
    animations.advance(400);
    QVERIFY(sceneCenter(route->inFlight().first()) != QPointF(400, 300));
    animations.advance(500);
    QVERIFY(route->inFlight().isEmpty());
    QVERIFY(!route->drawer()->showing());

    const QList<TextWidget *> boxes = onPage<TextWidget>(screen.page());
    QCOMPARE(boxes.size(), 1);
    TextWidget *box = boxes.first();
    QCOMPARE(box->text(), QString("First line of the clip\nand the second"));
    QCOMPARE(box->size().width(), ExcerptRoute::kTextWidth);
    QCOMPARE(box->size().height(), box->fittedHeight());
    QCOMPARE(sceneCenter(box), pageCenterInScene(screen.page()));
    QCOMPARE(screen.page()->activeWidget(), box);

    QVERIFY(screen.page()->undoManager()->undo());
    QVERIFY(onPage<TextWidget>(screen.page()).isEmpty());
    QVERIFY(screen.page()->undoManager()->redo());
    QCOMPARE(onPage<TextWidget>(screen.page()).size(), 1);
  }

  void aPictureClipBecomesTheActivePhoto() {
    EditorScreen screen(home.path());
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QRectF shown(200, 400, 120, 80);
    NotificationCenter::defaultCenter().postNotification(
        kWebviewExtractImageNotification, nullptr,
        {{kExcerptImageKey, QVariant::fromValue(picture)}, {kExcerptFrameInWindowKey, shown}});
    ExcerptRoute *route = screen.editor->excerptRoute();
    QCOMPARE(route->inFlight().size(), 1);
    QCOMPARE(route->inFlight().first()->sceneBoundingRect().size(), shown.size());
    QCOMPARE(sceneCenter(route->inFlight().first()), shown.center());
    animations.advance(900);

    const QList<PhotoWidget *> photos = onPage<PhotoWidget>(screen.page());
    QCOMPARE(photos.size(), 1);
    QCOMPARE(sceneCenter(photos.first()), pageCenterInScene(screen.page()));
    QCOMPARE(screen.page()->activeWidget(), photos.first());
    QCOMPARE(screen.editor->currentTool(), PhotoTool::sharedPhotoTool());
    // The photo shows the picture where it rests.
    const QImage shot = screen.render();
    QCOMPARE(shot.pixelColor(pageCenterInScene(screen.page()).toPoint()), QColor(Qt::blue));
    QVERIFY(screen.page()->undoManager()->undo());
    QVERIFY(onPage<PhotoWidget>(screen.page()).isEmpty());
  }

  // A video clip keeps the video's web address and names its page under the player; it lands
  // as the active widget with no tool current, and is stored as a web video.
  void aVideoClipBecomesAWebVideoUndoably() {
    EditorScreen screen(home.path());
    screen.tap(screen.editor->item(EditorBar::kExcerptTag));
    animations.advance(1000);
    const QString address = "https://videos.example/watch?v=42";
    NotificationCenter::defaultCenter().postNotification(
        kWebviewExtractVideoNotification, nullptr,
        {{kExcerptVideoURLKey, address},
         {kExcerptWebPageURLKey, "https://videos.example/page"},
         {kExcerptWebPageTitleKey, "A page"},
         {kExcerptPositionKey, QPointF(300, 500)}});
    ExcerptRoute *route = screen.editor->excerptRoute();
    QCOMPARE(route->inFlight().size(), 1);
    QCOMPARE(sceneCenter(route->inFlight().first()), QPointF(300, 500));
    QVERIFY(screen.page()->widgets().isEmpty());
    animations.advance(900);
    QVERIFY(route->inFlight().isEmpty());
    QVERIFY(!route->drawer()->showing());

    const QList<VideoWidget *> videos = onPage<VideoWidget>(screen.page());
    QCOMPARE(videos.size(), 1);
    VideoWidget *video = videos.first();
    QCOMPARE(video->videoPath(), address);
    QVERIFY(video->videoName().isEmpty());
    QCOMPARE(video->videoTitle(), QString("A page https://videos.example/page"));
    QCOMPARE(video->size().width(), VideoWidget::kPlayerWidth);
    QVERIFY(video->size().height() > VideoWidget::kPlayerHeight);
    QCOMPARE(sceneCenter(video), pageCenterInScene(screen.page()));
    QCOMPARE(screen.page()->activeWidget(), video);
    QCOMPARE(screen.editor->currentTool(), nullptr);
    QuillTest::keepSnapshot(screen.render(), "excerpt-video-landed");

    const auto record = std::dynamic_pointer_cast<VideoWidgetData>(video->data());
    QVERIFY(record);
    QCOMPARE(record->videoPath(), address);
    QVERIFY(record->videoName().isEmpty());
    QCOMPARE(record->videoTitle(), video->videoTitle());
    QCOMPARE(VideoWidget(*record).videoPath(), address);

    QVERIFY(screen.page()->undoManager()->undo());
    QVERIFY(onPage<VideoWidget>(screen.page()).isEmpty());
    QVERIFY(screen.page()->undoManager()->redo());
    QCOMPARE(onPage<VideoWidget>(screen.page()).size(), 1);
    QCOMPARE(onPage<VideoWidget>(screen.page()).first()->videoPath(), address);
  }

  // On a page being read, a tap on a web address written in a text box opens the drawer and hands
  // the address on for its browser; a tap anywhere else in the text, or on an address of another
  // kind, does nothing.
  void aTappedWebAddressInATextBoxOpensTheDrawer_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tapped");
    QTest::addColumn<QString>("opened");
    QTest::newRow("address") << "see https://example.test/a page"
                             << "example"
                             << "https://example.test/a";
    QTest::newRow("plain text") << "see https://example.test/a page"
                                << "see" << QString();
    QTest::newRow("after the address") << "see https://example.test/a page"
                                       << "page" << QString();
    QTest::newRow("ends a sentence") << "read http://example.test/b/c?d=1."
                                     << "c?d"
                                     << "http://example.test/b/c?d=1";
    QTest::newRow("ftp address") << "see ftp://example.test/a page"
                                 << "example" << QString();
    QTest::newRow("script") << "see javascript:alert(1) page"
                            << "alert" << QString();
  }
  void aTappedWebAddressInATextBoxOpensTheDrawer() {
    QFETCH(QString, text);
    QFETCH(QString, tapped);
    QFETCH(QString, opened);
    EditorScreen screen(home.path());
    auto *box = new TextWidget(QRectF(100, 200, 500, 80));
    box->setText(text);
    screen.page()->addWidget(box, false);
    screen.page()->setReadOnly(true);
    QStringList posted;
    NotificationObservation observation(
        kExcerptOpenWebURLNotification, nullptr, [&](const Notification &notification) {
          QCOMPARE(notification.object, static_cast<const void *>(screen.editor));
          posted.append(notification.userInfo.value(kExcerptURLKey).toString());
        });
    screen.input.click(characterInScene(box, int(text.indexOf(tapped)) + 1));
    animations.advance(1000);
    QNDrawerViewController *drawer = screen.editor->excerptRoute()->drawer();
    if (opened.isEmpty()) {
      QVERIFY(posted.isEmpty());
      QVERIFY(!drawer || !drawer->showing());
      return;
    }
    QCOMPARE(posted, QStringList{opened});
    QVERIFY(drawer && drawer->showing() && drawer->isVisible());
    QVERIFY(qobject_cast<QNWebViewController *>(drawer->frontViewController()));
  }

  void clipsWithoutContentMakeNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariantMap>("info");
    QTest::newRow("blank text") << kWebviewExtractTextNotification
                                << QVariantMap{{kExcerptTextKey, " \n "},
                                               {kExcerptPositionKey, QPointF(10, 10)}};
    QTest::newRow("no text") << kWebviewExtractTextNotification << QVariantMap{};
    QTest::newRow("no picture") << kWebviewExtractImageNotification
                                << QVariantMap{{kExcerptFrameInWindowKey, QRectF(0, 0, 5, 5)}};
    QTest::newRow("not a picture")
        << kWebviewExtractImageNotification << QVariantMap{{kExcerptImageKey, "text"}};
    const auto video = [](const QString &address) {
      return QVariantMap{{kExcerptVideoURLKey, address},
                         {kExcerptWebPageURLKey, "https://videos.example/page"},
                         {kExcerptPositionKey, QPointF(10, 10)}};
    };
    QTest::newRow("no video address") << kWebviewExtractVideoNotification << video({});
    QTest::newRow("local video file")
        << kWebviewExtractVideoNotification << video("file:///etc/passwd");
    QTest::newRow("script video address")
        << kWebviewExtractVideoNotification << video("javascript:alert(1)");
    QTest::newRow("relative video address")
        << kWebviewExtractVideoNotification << video("clip.mp4");
    QTest::newRow("ftp video address")
        << kWebviewExtractVideoNotification << video("ftp://videos.example/clip.mp4");
  }
  void clipsWithoutContentMakeNothing() {
    QFETCH(QString, name);
    QFETCH(QVariantMap, info);
    EditorScreen screen(home.path());
    NotificationCenter::defaultCenter().postNotification(name, nullptr, info);
    QVERIFY(screen.editor->excerptRoute()->inFlight().isEmpty());
    animations.advance(900);
    QVERIFY(screen.page()->widgets().isEmpty());
  }

private:
  QTemporaryDir home;
  ManualAnimationDriver animations;
};

QUILL_TEST(ExcerptRouteTest)
#include "ExcerptRouteTest.moc"
