#include "EditorFixture.h"
#include "EditorScreen.h"
#include "ManualAnimationDriver.h"
#include "QuillTest.h"
#include "VideoClip.h"

#include "common/ExcerptNotifications.h"
#include "common/FolderPaths.h"
#include "common/NotificationCenter.h"
#include "common/QNButton.h"
#include "editor/AddVideoController.h"
#include "editor/EditMenuBar.h"
#include "editor/NotePageController.h"
#include "editor/NotePageView.h"
#include "editor/VideoFullScreenView.h"
#include "editor/VideoWidget.h"
#include "excerpt/QNWebViewController.h"
#include "sketch/UndoManager.h"
#include "store/NotePage.h"
#include "store/VideoWidgetData.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsVideoItem>
#include <QMediaPlayer>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVideoFrame>
#include <QVideoSink>

namespace {
// A clip of its own folder, named name.
QString makeClip(const QTemporaryDir &folder, const QString &name, int frames = 20) {
  const QString path = folder.filePath(name);
  return VideoClip::make(path, frames) ? path : QString();
}

// Put on the page as the movie picker's answer does.
VideoWidget *placeVideo(EditorFixture &f, const QUrl &url) {
  auto *widget = new VideoWidget(AddVideoController::kFrame);
  widget->setPlayerContentURL(url);
  f.page->addWidget(widget);
  f.page->setActiveWidget(widget);
  return widget;
}

// A clip of frames frames named name, in a folder of its own, put on a new page.
struct ClipOnPage : EditorFixture {
  ClipOnPage(const QString &name, int frames) {
    notePage = showNewPage();
    clip = makeClip(movies, name, frames);
    if (!clip.isEmpty())
      widget = placeVideo(*this, QUrl::fromLocalFile(clip));
  }
  QTemporaryDir movies;
  QString clip;
  NotePage *notePage = nullptr;
  VideoWidget *widget = nullptr;
};

QPointF middleOf(EditorFixture &f, const QGraphicsItem *item) {
  return f.page->mapFromScene(item->mapToScene(item->boundingRect().center()));
}

// The player's state once it settles, as the widget shows it.
void verifyShowsPlaying(const VideoWidget *widget, bool playing) {
  QTRY_COMPARE(widget->isPlaying(), playing);
  QCOMPARE(widget->playButton()->isVisible(), !playing);
}

// Holds a finger on point until the edit menu opens, then lets go.
void hold(EditorFixture &f, const QPointF &point) {
  f.press(point);
  QTest::qWait(VideoWidget::kHoldMs + 100);
  f.release(point);
}

// The addresses the widgets on the page hand on for a browser.
struct LinkNotices {
  QStringList addresses;
  NotificationObservation observation{
      kTextLinkTappedNotification, nullptr, [this](const Notification &notification) {
        addresses.append(notification.userInfo.value(kExcerptURLKey).toString());
      }};
};

// The middle of character index of the title line (one line), in scene coordinates.
QPointF titleCharacterInScene(const VideoWidget *widget, int index) {
  const QTextBlock block = widget->titleView()->document()->firstBlock();
  const QTextLine line = block.layout()->lineForTextPosition(index);
  const qreal x = (line.cursorToX(index) + line.cursorToX(index + 1)) / 2;
  const QPointF blockOrigin =
      widget->titleView()->document()->documentLayout()->blockBoundingRect(block).topLeft();
  return widget->titleView()->mapToScene(blockOrigin + block.layout()->position() +
                                         QPointF(x, line.y() + line.height() / 2));
}
} // namespace

class VideoWidgetTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  // A picked movie is copied (the user's file stays) into the temporary
  // folder, moves into the notebook at the first save and comes back after a
  // restart where it was left.
  void storedAndReadBack() {
    ClipOnPage f(QStringLiteral("holiday.mp4"), 20);
    QVERIFY(f.widget);
    VideoWidget *widget = f.widget;
    const QString clip = f.clip;
    NotePage *page = f.notePage;
    QCOMPARE(widget->size(), QSizeF(385, 296));
    QCOMPARE(widget->center(), QPointF(384, 512));
    QCOMPARE(f.page->activeWidget(), static_cast<NoteBookWidget *>(widget));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+holiday\\.mp4$"))
                .match(widget->videoName())
                .hasMatch());
    const QString waiting = temporaryPathWithName(widget->videoName());
    QCOMPARE(widget->videoPath(), waiting);
    QVERIFY(QFile::exists(clip));
    QCOMPARE(QFileInfo(waiting).size(), QFileInfo(clip).size());

    widget->setCenter(QPointF(300, 600));
    QVERIFY(f.page->savePageData());
    const QString stored = f.resourcePath() + QLatin1Char('/') + widget->videoName();
    QVERIFY(QFile::exists(stored));
    QVERIFY(!QFile::exists(waiting));
    QVERIFY(f.fileChanges().contains("ADD " + widget->videoName()));
    QCOMPARE(widget->videoPath(), stored);

    f.page->setNotePage(f.reread(page->identifier()));
    QCOMPARE(f.page->widgets().size(), 1);
    auto *loaded = qobject_cast<VideoWidget *>(f.page->widgets().first());
    QVERIFY(loaded);
    QVERIFY(loaded->isHistory());
    QCOMPARE(loaded->videoName(), QFileInfo(stored).fileName());
    QCOMPARE(loaded->videoPath(), stored);
    QCOMPARE(loaded->source(), QUrl::fromLocalFile(stored));
    QCOMPARE(loaded->center(), QPointF(300, 600));
    QCOMPARE(loaded->size(), QSizeF(385, 296));
    const auto record = std::dynamic_pointer_cast<VideoWidgetData>(loaded->data());
    QVERIFY(record);
    QCOMPARE(record->videoName(), loaded->videoName());
    QVERIFY(record->videoTitle().isEmpty());
    // The page opens without the player; showing the widget makes it.
    QVERIFY(!loaded->player());
    f.render();
    QTRY_VERIFY(loaded->player());
  }

  // The play button plays in place (frames arrive, the position advances)
  // and hides; a tap on the movie pauses it and the button is back; the full
  // screen player borrows the picture and gives it back.
  void playsPausesAndGoesFullScreen() {
    ClipOnPage f(QStringLiteral("bars.mp4"), 60);
    QVERIFY(f.widget);
    VideoWidget *widget = f.widget;
    verifyShowsPlaying(widget, false);
    f.tap(middleOf(f, widget->playButton()));
    verifyShowsPlaying(widget, true);
    // The movie's picture reaches the page's video item.
    QTRY_VERIFY(widget->videoItem()->videoSink()->videoFrame().isValid());
    QuillTest::keepSnapshot(f.render(), QStringLiteral("video-widget-playing"));

    f.tap(widget->mapToParent(QPointF(60, 60)));
    verifyShowsPlaying(widget, false);
    QCOMPARE(widget->player()->playbackState(), QMediaPlayer::PausedState);

    f.tap(middleOf(f, widget->fullScreenButton()));
    VideoFullScreenView *full = widget->fullScreenView();
    QVERIFY(full);
    QCOMPARE(widget->videoItem()->parentItem(), static_cast<QGraphicsItem *>(full));
    QCOMPARE(widget->videoItem()->size(), QSizeF(768, 1024));
    QVERIFY(full->playButton()->isVisible());
    f.input.click(full->playButton()->sceneBoundingRect().center());
    verifyShowsPlaying(widget, true);
    QVERIFY(!full->playButton()->isVisible());
    QuillTest::keepSnapshot(f.render(), QStringLiteral("video-full-screen"));
    // A tap on the full-screen movie pauses it; the page underneath takes none.
    f.input.click(QPointF(384, 300));
    verifyShowsPlaying(widget, false);
    QCOMPARE(widget->center(), QPointF(384, 512));
    f.input.click(full->doneButton()->sceneBoundingRect().center());
    QTRY_VERIFY(!widget->fullScreenView());
    QCOMPARE(widget->videoItem()->parentItem(), static_cast<QGraphicsItem *>(widget));
    QCOMPARE(widget->videoItem()->size(), QSizeF(385, 296));
  }

  // Stopped, the widget shows the movie's first frame (the test pattern's grey first bar)
  // instead of a black box; playing, the movie's own picture takes its place; at the end the
  // first frame is back.
  void aStoppedMovieShowsItsFirstFrame() {
    ClipOnPage f(QStringLiteral("bars.mp4"), 10);
    QVERIFY(f.widget);
    VideoWidget *widget = f.widget;
    const QPoint firstBar = widget->mapToScene(QPointF(40, 40)).toPoint();
    const auto isGrey = [](const QColor &c) {
      return c.red() > 150 && qAbs(c.red() - c.green()) < 20 && qAbs(c.red() - c.blue()) < 20;
    };
    QTRY_VERIFY(isGrey(f.render().pixelColor(firstBar)));
    QVERIFY(widget->posterView()->isVisible());
    QuillTest::keepSnapshot(f.render(), QStringLiteral("video-widget-stopped"));

    f.tap(middleOf(f, widget->playButton()));
    verifyShowsPlaying(widget, true);
    QVERIFY(!widget->posterView()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(widget->player()->playbackState(), QMediaPlayer::StoppedState, 20000);
    QVERIFY(widget->posterView()->isVisible());
    QVERIFY(widget->playButton()->isVisible());
  }

  // A drag moves it; let go too far left or right it is pulled back (40
  // points stay, x at most 728); it stops at the top edge.
  void dragsWithinTheLimits_data() {
    QTest::addColumn<QPointF>("grip"); // in the widget
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<QPointF>("topLeft");
    const QPointF left(10, 60), right(370, 60);
    QTest::newRow("moved") << left << QPointF(100, 50) << QPointF(291.5, 414);
    QTest::newRow("left, pulled back") << right << QPointF(-560, 0) << QPointF(-345, 364);
    QTest::newRow("right, pulled back") << left << QPointF(550, 0) << QPointF(728, 364);
    QTest::newRow("stops at the top") << left << QPointF(0, -400) << QPointF(191.5, 4);
  }
  void dragsWithinTheLimits() {
    QFETCH(QPointF, grip);
    QFETCH(QPointF, offset);
    QFETCH(QPointF, topLeft);
    EditorFixture f;
    f.showNewPage();
    VideoWidget *widget = placeVideo(f, QUrl(QStringLiteral("https://example.com/a.mp4")));
    const QPointF from = widget->mapToParent(grip);
    f.drag(from, from + offset, 40);
    QCOMPARE(widget->pos(), topLeft);
    QVERIFY(!widget->isMoving());
    QVERIFY(!EditMenuBar::sharedMenu()->isMenuVisible());
  }

  // A hold opens the menu with "DELETE"; deleting stops the movie and takes
  // the widget off, undo brings it back with its file, and only a save after
  // the deletion removes the file.
  void deleteFromTheMenuAndUndo() {
    ClipOnPage f(QStringLiteral("gone.mp4"), 60);
    QVERIFY(f.widget);
    VideoWidget *widget = f.widget;
    QVERIFY(f.page->savePageData());
    const QString stored = f.resourcePath() + QLatin1Char('/') + widget->videoName();
    f.tap(middleOf(f, widget->playButton()));
    verifyShowsPlaying(widget, true);

    hold(f, widget->mapToParent(QPointF(60, 60)));
    EditMenuBar *menu = EditMenuBar::sharedMenu();
    QVERIFY(menu->isMenuVisible());
    QCOMPARE(menu->titles(), QStringList{QStringLiteral("Delete")});
    f.tap(f.page->mapFromScene(menu->itemSceneRect(0).center()));
    QVERIFY(f.page->widgets().isEmpty());
    QVERIFY(!widget->isPlaying());
    QVERIFY(f.page->dataToClean().contains(stored));

    QVERIFY(f.page->undoManager()->undo());
    QCOMPARE(f.page->widgets(), QList<NoteBookWidget *>{widget});
    QVERIFY(f.page->savePageData());
    QVERIFY(QFile::exists(stored));
    hold(f, widget->mapToParent(QPointF(60, 60)));
    f.tap(f.page->mapFromScene(menu->itemSceneRect(0).center()));
    QVERIFY(f.page->savePageData());
    QVERIFY(!QFile::exists(stored));
  }

  // On a read-only page it plays, but neither drags nor offers its menu.
  void readOnlyOnlyPlays() {
    ClipOnPage f(QStringLiteral("read.mp4"), 60);
    QVERIFY(f.widget);
    VideoWidget *widget = f.widget;
    f.page->setReadOnly(true);
    const QPointF grip = widget->mapToParent(QPointF(60, 60));
    f.drag(grip, grip + QPointF(80, 60));
    QCOMPARE(widget->center(), QPointF(384, 512));
    hold(f, grip);
    QVERIFY(!EditMenuBar::sharedMenu()->isMenuVisible());
    QCOMPARE(f.page->widgets(), QList<NoteBookWidget *>{widget});
    f.tap(middleOf(f, widget->playButton()));
    verifyShowsPlaying(widget, true);
    f.tap(grip);
    verifyShowsPlaying(widget, false);
    QCOMPARE(widget->center(), QPointF(384, 512));
  }

  // A web address is stored as it is, with no file to save or clean: one
  // naming a media file plays in place, one naming a page is handed on for
  // the browser when played.
  void webAddressStoredAsItIs_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("media file") << "https://example.com/clips/sea.mp4" << true;
    QTest::newRow("page") << "https://example.com/watch?v=sea" << false;
  }
  void webAddressStoredAsItIs() {
    QFETCH(QString, address);
    QFETCH(bool, inPlace);
    LinkNotices links;
    EditorFixture f;
    NotePage *page = f.showNewPage();
    VideoWidget *widget = placeVideo(f, QUrl(address));
    const QUrl source = inPlace ? QUrl(address) : QUrl();
    QVERIFY(widget->videoName().isEmpty());
    QCOMPARE(widget->videoPath(), address);
    QCOMPARE(widget->source(), source);
    QVERIFY(widget->dataToClean().isEmpty());
    if (!inPlace) {
      f.tap(middleOf(f, widget->playButton()));
      QCOMPARE(links.addresses, QStringList{address});
      QVERIFY(!widget->player());
    }
    QVERIFY(f.page->savePageData());
    QVERIFY(!f.fileChanges().join(' ').contains(QLatin1String("sea")));
    QFile pageFile(page->dataPath());
    QVERIFY(pageFile.open(QIODevice::ReadOnly));
    QVERIFY(pageFile.readAll().contains(("\"videoPath\":\"" + address + "\"").toUtf8()));
    f.page->setNotePage(f.reread(page->identifier()));
    auto *loaded = qobject_cast<VideoWidget *>(f.page->widgets().value(0));
    QVERIFY(loaded);
    QCOMPARE(loaded->videoPath(), address);
    QCOMPARE(loaded->source(), source);
  }

  // In the editor, the web page a video names, and a web address tapped in
  // its title, open in the excerpt drawer's browser; a tap on a plain word of
  // the title, or a drag starting on the address, opens nothing.
  void webPagesOpenInTheDrawer_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("tapped"); // in the title; empty: the play button
    QTest::addColumn<bool>("drag");
    QTest::addColumn<QString>("opened");
    // The address names a page: nothing here reaches for the network.
    const QString page = QStringLiteral("https://example.test/watch?v=sea");
    const QString about = QStringLiteral("https://example.test/about");
    QTest::newRow("page played") << page << false << QString() << false << page;
    QTest::newRow("page played, read-only") << page << true << QString() << false << page;
    QTest::newRow("title link") << page << false << "example" << false << about;
    QTest::newRow("title link, read-only") << page << true << "example" << false << about;
    QTest::newRow("title word") << page << true << "Sea" << false << QString();
    QTest::newRow("drag from the link") << page << false << "example" << true << QString();
  }
  void webPagesOpenInTheDrawer() {
    QFETCH(QString, address);
    QFETCH(bool, readOnly);
    QFETCH(QString, tapped);
    QFETCH(bool, drag);
    QFETCH(QString, opened);
    QNWebViewController::setStartPage(QUrl());
    ManualAnimationDriver clock;
    QTemporaryDir home;
    EditorScreen screen(home.path());
    screen.page()->setReadOnly(false);
    VideoWidget *widget = AddVideoController::placeVideo(screen.editor, QUrl(address));
    QVERIFY(widget);
    widget->setVideoTitle(QStringLiteral("Sea https://example.test/about"));
    screen.page()->setReadOnly(readOnly);
    QStringList posted;
    NotificationObservation observation(
        kExcerptOpenWebURLNotification, nullptr, [&](const Notification &notification) {
          posted.append(notification.userInfo.value(kExcerptURLKey).toString());
        });
    // WebEngine says once per run, as its first view shows, that it draws in software here.
    static bool drawerShown = false;
    if (!opened.isEmpty() && !std::exchange(drawerShown, true))
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression("graphics backend"));
    const QPointF at =
        tapped.isEmpty()
            ? widget->playButton()->sceneBoundingRect().center()
            : titleCharacterInScene(widget, int(widget->videoTitle().indexOf(tapped)) + 1);
    if (drag)
      screen.input.drag(at, at + QPointF(0, -80), 8);
    else
      screen.input.click(at);
    clock.advance(1000);
    QVERIFY(!widget->player());
    const QString fault = screen.linkHandOverFault(posted, opened);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(screen.page()->widgets(), QList<NoteBookWidget *>{widget});
  }

  // A stored movie whose file is gone, or a stored path outside the
  // notebook, shows the black frame with the play button and plays nothing.
  void missingMoviePlaysNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("logged");
    QTest::newRow("file gone") << "1700000000gone.mp4"
                               << ""
                               << "1700000000gone.mp4: missing";
    QTest::newRow("path outside") << ""
                                  << "/etc/passwd"
                                  << "/etc/passwd";
    // The record itself drops a name that would leave the folder.
    QTest::newRow("name leaving the folder") << "../x.mp4"
                                             << ""
                                             << "no video";
  }
  void missingMoviePlaysNothing() {
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, logged);
    EditorFixture f;
    f.showNewPage();
    QuillTest::expectLogLine("video widget: load", logged);
    VideoWidgetData record;
    record.setCenter(QPointF(384, 512));
    record.setSize(QSizeF(385, 296));
    record.setVideoName(name);
    record.setVideoPath(path);
    NoteBookWidget *made = NoteBookWidget::widgetWithData(record);
    auto *widget = qobject_cast<VideoWidget *>(made);
    QVERIFY(widget);
    f.page->addWidget(widget);
    QVERIFY(widget->source().isEmpty());
    QVERIFY(widget->playButton()->isVisible());
    const QImage shot = f.render();
    QCOMPARE(shot.pixelColor(widget->mapToScene(QPointF(40, 40)).toPoint()), QColor(Qt::black));
    f.tap(middleOf(f, widget->playButton()));
    QVERIFY(!widget->player());
    QVERIFY(widget->playButton()->isVisible());
  }

  // Two movies picked within the same second from files of the same name
  // get files of their own.
  void sameNameSameSecondStaysApart() {
    QTemporaryDir first, second;
    QVERIFY(!makeClip(first, QStringLiteral("clip.mp4"), 5).isEmpty());
    QVERIFY(!makeClip(second, QStringLiteral("clip.mp4"), 15).isEmpty());
    EditorFixture f;
    f.showNewPage();
    VideoWidget *a = placeVideo(f, QUrl::fromLocalFile(first.filePath("clip.mp4")));
    VideoWidget *b = placeVideo(f, QUrl::fromLocalFile(second.filePath("clip.mp4")));
    QVERIFY(a->videoName() != b->videoName());
    QVERIFY(a->videoName().endsWith(QLatin1String("clip.mp4")));
    QVERIFY(b->videoName().endsWith(QLatin1String("clip.mp4")));
    QCOMPARE(QFileInfo(a->videoPath()).size(), QFileInfo(first.filePath("clip.mp4")).size());
    QCOMPARE(QFileInfo(b->videoPath()).size(), QFileInfo(second.filePath("clip.mp4")).size());
  }

  // The title line adds its height under the player; none adds nothing.
  void titleGrowsTheWidget() {
    EditorFixture f;
    f.showNewPage();
    VideoWidget *widget = placeVideo(f, QUrl(QStringLiteral("https://example.com/a.mp4")));
    QCOMPARE(widget->size(), QSizeF(385, 296));
    widget->setVideoTitle(QStringLiteral("Sea https://example.com/sea"));
    QVERIFY(widget->size().height() > 296 && widget->size().height() < 340);
    QCOMPARE(widget->titleView()->pos(), QPointF(0, 296));
    widget->setVideoTitle({});
    QCOMPARE(widget->size(), QSizeF(385, 296));
  }
};

QUILL_TEST(VideoWidgetTest)
#include "VideoWidgetTest.moc"
