/*
 * Drives the post row in a real, shown view. A fixture JSON file supplies posts by name, RowWindow
 * places one row in a scene, and SceneInput sends clicks, presses and moves through the view.
 * Notifications for extracted text and for the lifted photo are collected in the file-level list
 * heard. Its observers are made once in initTestCase, and init clears the list, so each test
 * counts only its own notifications. The picture address the rows use is stored in the image cache
 * first.
 */
#include "ManualAnimationDriver.h"
#include "QuillTest.h"
#include "SceneInput.h"

#include "common/ExcerptNotifications.h"
#include "common/FolderPaths.h"
#include "common/ImageCacheManager.h"
#include "common/ImageLoadView.h"
#include "common/NotificationCenter.h"
#include "common/QNActivityIndicator.h"
#include "common/QNButton.h"
#include "common/ViewHelpers.h"
#include "social/AttributedLabel.h"
#include "social/ExtractedPhoto.h"
#include "social/QNWeiboTextParser.h"
#include "social/TimeLinePreViewCell.h"
#include "social/TwitterPost.h"
#include "social/TwitterPreViewCell.h"
#include "social/WeiboLoadingCell.h"

#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A post of the fixture file by name.
QVariantMap fixture(const QString &name) {
  // The fixture path comes from the build, and a missing file stops the whole run; a name not in
  // the file gives an empty map.
  QFile file(QStringLiteral(QUILL_TEST_DATA_DIR "/twitter_posts.json"));
  if (!file.open(QIODevice::ReadOnly))
    qFatal("no fixture file");
  return QJsonDocument::fromJson(file.readAll()).object().value(name).toObject().toVariantMap();
}

// A row in a shown scene, the way the reader's table places one.
struct RowWindow {
  // The view is shown and exposed before the row is added, so scene positions match the screen.
  // The row gets its height from heightForContent before it is filled.
  explicit RowWindow(const QVariantMap &post) {
    view.setFixedSize(768, 1024);
    view.show();
    (void)QTest::qWaitForWindowExposed(&view);
    // Once added, the row belongs to the scene and is deleted with it.
    row = new TwitterPreViewCell(QStringLiteral("timelingCellIdentifier"));
    scene.addItem(row);
    row->setPos(100, 100);
    row->resize(420, TwitterPreViewCell::heightForContent(post));
    row->updateWithDataDictionary(post);
  }
  // A spot 30 points in from the left and 12 above the row's bottom edge, in scene coordinates;
  // the tests press here to lift the picture.
  QPointF body() const { return row->mapToScene(QPointF(30, row->size().height() - 12)); }

  // Members are built in this order: the scene before the view that shows it, and the view before
  // the input that sends events through it. Destruction runs in reverse, so the view goes before
  // its scene.
  ManualAnimationDriver animations;
  QGraphicsScene scene{0, 0, 768, 1024};
  QGraphicsView view{&scene};
  SceneInput input{view};
  TwitterPreViewCell *row = nullptr;
};

// Shared with the observers from initTestCase, which last for every test.
QList<Notification> heard;
} // namespace

// The Twitter post row: what it shows from a post, what the extract button hands over, and
// the row's picture lifted by a long press and dragged.
class TimelineCellTest : public QObject {
  Q_OBJECT
  std::vector<NotificationObservation> observations;
  // Kept for the whole run because setHomeFolder points at it.
  QTemporaryDir home;

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(home.isValid());
    setHomeFolder(home.path());
    setResourceFolder(QUILL_RESOURCE_DIR);
    // The rows' pictures are in the cache already: nothing goes to the network.
    QImage picture(90, 65, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::darkCyan);
    // Stored under the same address, :thumb suffix included, that the retweet fixture's row asks
    // for.
    ImageCacheManager::sharedImageCacheManager()->saveImage(
        picture, QStringLiteral("http://127.0.0.1:9/p.jpg:thumb"));
    // Kept in the member vector, so these observers keep listening across all tests.
    for (const QString &name :
         {kWebviewExtractTextNotification, kWeiboPreViewCellExtractPhotoMovedNotifi,
          kWeiboPreViewCellExtractPhotoDoneNotifi})
      observations.emplace_back(name, nullptr,
                                [](const Notification &note) { heard.append(note); });
  }
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    heard.clear();
  }

  void showsThePost_data() {
    QTest::addColumn<QString>("post");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("nick");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("retweetLine");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("favorited");
    QTest::addColumn<QString>("weiboText");
    QTest::addColumn<qreal>("extraHeight");
    // extraHeight is what heightForContent adds to the text label's height: 70 for a text-only
    // post, and 70 + 15 + 135 = 220 for the retweet row with its retweet line and picture.
    QTest::newRow("plain") << "plain"
                           << "Ann Lee"
                           << "@ann"
                           << "Hello @bob: see #quill#" << QString() << false << "3" << true
                           << "@Ann Lee:Hello @bob: see #quill#" << 70.0;
    // The retweeted post's author, text and first photo; the retweet's own count and star.
    QTest::newRow("retweet") << "retweet"
                             << "Ann Lee"
                             << "@ann"
                             << "original"
                             << "http://127.0.0.1:9/p.jpg:thumb" << true << "7" << false
                             << "@carl://@Ann Lee:original" << 70.0 + 15 + 135;
    // Fields of the wrong types leave the labels empty and the count at 0, and weiboText is just
    // "@:".
    QTest::newRow("wrong types") << "broken" << QString() << QString() << QString() << QString()
                                 << false << "0" << false << "@:" << 70.0;
    // Markup in the name and the text is shown as written, not rendered.
    QTest::newRow("markup is text") << "markup"
                                    << "<i>Eve</i>"
                                    << "@eve"
                                    << "<b>bold</b> &amp; <img src=x>" << QString() << false << "0"
                                    << false << "@<i>Eve</i>:<b>bold</b> &amp; <img src=x>" << 70.0;
  }
  void showsThePost() {
    QFETCH(QString, post);
    QFETCH(QString, picture);
    QFETCH(qreal, extraHeight);
    const QVariantMap record = fixture(post);
    RowWindow window(record);
    TwitterPreViewCell *row = window.row;
    QTEST(row->userNameLabel()->text(), "name");
    QTEST(row->userNickLabel()->text(), "nick");
    QTEST(row->weiboContentLabel()->text().text, "text");
    // The image view shows only when the post has a picture address.
    QCOMPARE(row->imageView()->isVisible(), !picture.isEmpty());
    if (!picture.isEmpty())
      QCOMPARE(row->imageView()->imageUrl(), picture);
    QTEST(row->retweetLabel()->isVisible(), "retweetLine");
    QTEST(row->retweetCountLabel()->text(), "count");
    QTEST(row->isFavorited(), "favorited");
    QTEST(row->weiboText(), "weiboText");
    // Expected heights are checked relative to the text label's real height, which depends on the
    // font.
    const qreal textHeight = row->weiboContentLabel()->size().height();
    QCOMPARE(TwitterPreViewCell::heightForContent(record), textHeight + extraHeight);
    // The screen name stands 5 points right of the display name; the picture 5 under the text.
    QVERIFY(row->userNickLabel()->x() >=
            row->userNameLabel()->x() + row->userNameLabel()->boundingRect().width());
    // The picture's top is 40 plus the text height plus 5, e.g. 105 for a text 60 high.
    if (!picture.isEmpty())
      QCOMPARE(row->imageView()->y(), 40 + textHeight + 5);
    QuillTest::keepSnapshot(row->imageFromView(), QStringLiteral("timeline_row_") + post);
  }

  // A text running the label's full width on every line: the extract button at the row's top
  // right stands above the first line, so no word goes under it.
  void extractButtonLeavesTheTextClear() {
    QVariantMap post = fixture(QStringLiteral("plain"));
    post.insert(QStringLiteral("text"),
                QStringLiteral("Wide words run to the edge. ").repeated(12));
    RowWindow window(post);
    const QRectF text = window.row->weiboContentLabel()->sceneBoundingRect();
    const QRectF button = window.row->extractButton()->sceneBoundingRect();
    // Taller than three font sizes means the text wraps over several lines.
    QVERIFY(text.height() > 3 * TimeLinePreViewCell::kTextFontSize);
    QVERIFY2(text.right() > button.left(), "the button stands over the text's right end");
    QVERIFY2(!button.intersects(text), "the button leaves the text clear");
    // The button sits flush with the row's right edge.
    QCOMPARE(button.right(), window.row->sceneBoundingRect().right());
    // The button shows in this picture, as it does on screen.
    QuillTest::keepSnapshot(imageFromView(window.row), QStringLiteral("timeline_row_long_text"));
  }

  // A reused loading row comes back from off the scene; its spinner turns again.
  void loadingRowSpinsWhenPutBackOnATable() {
    QGraphicsScene scene;
    auto *row = new WeiboLoadingCell;
    scene.addItem(row);
    // The spinner is stopped while the row is on the scene; taking the row off and adding it back
    // must start it again.
    row->indicator()->stopAnimating();
    scene.removeItem(row);
    scene.addItem(row);
    QVERIFY(row->indicator()->isAnimating());
  }

  void timeLineNamesTheClient() {
    RowWindow window(fixture(QStringLiteral("plain")));
    // The client's name comes last in the time label.
    QVERIFY2(window.row->timeLabel()->text().endsWith(QStringLiteral("Quill")),
             qPrintable(window.row->timeLabel()->text()));
  }

  void extractButtonHandsTheTextOver() {
    RowWindow window(fixture(QStringLiteral("retweet")));
    // The text handed over is the retweet's weiboText form; the position is the row's centre, not
    // the point clicked.
    window.input.click(window.row->extractButton()->sceneBoundingRect().center());
    QCOMPARE(heard.size(), 1);
    QCOMPARE(heard[0].name, kWebviewExtractTextNotification);
    QCOMPARE(heard[0].userInfo.value(kExcerptTextKey).toString(),
             QStringLiteral("@carl://@Ann Lee:original"));
    QCOMPARE(heard[0].userInfo.value(kExcerptPositionKey).toPointF(),
             window.row->sceneBoundingRect().center());
  }

  void longPressLiftsTheRowsPicture() {
    RowWindow window(fixture(QStringLiteral("plain")));
    // The row's pixels are taken before the press, because the lifted photo must match them
    // exactly.
    const QImage rowPixels = window.row->imageFromView();
    const QPointF start = window.body();
    window.input.press(start);
    QTest::qWait(TimeLinePreViewCell::kLongPressMs + 100);
    ExtractedPhoto *photo = window.row->extractedPhoto();
    QVERIFY(photo);
    QCOMPARE(photo->image(), rowPixels);
    QCOMPARE(photo->sceneBoundingRect().center(), window.row->sceneBoundingRect().center());
    // After two moves heard holds two notifications, and the last is a moved one naming the photo.
    window.input.move(start + QPointF(-40, 300));
    window.input.move(start + QPointF(-60, 500));
    QCOMPARE(heard.size(), 2);
    QCOMPARE(heard[1].name, kWeiboPreViewCellExtractPhotoMovedNotifi);
    QCOMPARE(heard[1].userInfo.value(kWeiboPreViewCellExtractedPhotoKey).value<QObject *>(), photo);
    // Photo position minus the row's centre, plus the photo's own centre, is the offset of the
    // photo's centre from the row's centre. It must equal the finger's total offset of (-60, 500).
    QCOMPARE(photo->pos() - window.row->mapToScene(window.row->rect().center()) +
                 photo->boundingRect().center(),
             QPointF(-60, 500));
    window.input.release(start + QPointF(-60, 500));
    QCOMPARE(heard.size(), 3);
    QCOMPARE(heard[2].name, kWeiboPreViewCellExtractPhotoDoneNotifi);
    QCOMPARE(heard[2].userInfo.value(kWeiboPreViewCellExtractedPhotoKey).value<QObject *>(), photo);
    QVERIFY(!window.row->extractedPhoto());
    // After the done notification the row no longer holds the photo, so the test deletes it.
    delete photo; // the receiver's to keep
  }

  void longPressOnTheTextOrButtonLiftsNothing_data() {
    QTest::addColumn<QString>("part");
    QTest::newRow("text") << "text";
    QTest::newRow("extract button") << "button";
  }
  void longPressOnTheTextOrButtonLiftsNothing() {
    QFETCH(QString, part);
    RowWindow window(fixture(QStringLiteral("plain")));
    const QGraphicsItem *item = part == QLatin1String("text")
                                    ? static_cast<QGraphicsItem *>(window.row->weiboContentLabel())
                                    : window.row->extractButton();
    // A point 4 points in from the item's corner lies on the text or the button itself.
    const QPointF point = item->mapToScene(QPointF(4, 4));
    window.input.press(point);
    QTest::qWait(TimeLinePreViewCell::kLongPressMs + 100);
    QVERIFY(!window.row->extractedPhoto());
    window.input.move(point + QPointF(0, 200));
    window.input.release(point + QPointF(0, 200));
    // When nothing is lifted, no notification is posted, even after the finger moves and lets go.
    QCOMPARE(heard.size(), 0);
  }

  // A tap on a web address opens it in the drawer's browser; the rest of the text is the row's.
  void aTappedAddressOpensInTheBrowser() {
    // A local observation that ends when this vector leaves scope.
    std::vector<NotificationObservation> opened;
    QStringList addresses;
    opened.emplace_back(kExcerptOpenWebURLNotification, nullptr, [&](const Notification &note) {
      addresses.append(note.userInfo.value(kExcerptURLKey).toString());
    });
    QVariantMap post = fixture(QStringLiteral("plain"));
    post.insert(QStringLiteral("text"), QStringLiteral("read https://t.co/abc now"));
    RowWindow window(post);
    AttributedLabel *label = window.row->weiboContentLabel();
    QPointF onLink;
    // Scans the label's first line in 2-point steps for the first spot with a link, then aims 6
    // points further in so the tap lands inside the link.
    for (qreal x = 0; x < label->size().width() && onLink.isNull(); x += 2) {
      if (!label->linkAt(QPointF(x, 10)).isEmpty())
        onLink = QPointF(x + 6, 10);
    }
    QVERIFY(!onLink.isNull());
    // A tap at the start of the line, on plain text, opens nothing.
    window.input.click(label->mapToScene(QPointF(2, 10)));
    QVERIFY(addresses.isEmpty());
    window.input.click(label->mapToScene(onLink));
    QCOMPARE(addresses, QStringList{QStringLiteral("https://t.co/abc")});
  }

  void aNewFillDropsTheLiftedPicture() {
    RowWindow window(fixture(QStringLiteral("plain")));
    window.input.press(window.body());
    QTest::qWait(TimeLinePreViewCell::kLongPressMs + 100);
    QPointer<ExtractedPhoto> photo = window.row->extractedPhoto();
    QVERIFY(photo);
    // Refilling the row deletes the lifted photo, and the QPointer shows this by turning null.
    window.row->updateWithDataDictionary(fixture(QStringLiteral("retweet")));
    QVERIFY(!photo);
    window.input.release(window.body());
    // Letting go afterwards posts neither a moved nor a done notification.
    QCOMPARE(heard.size(), 0);
  }
};

QUILL_TEST(TimelineCellTest)
#include "TimelineCellTest.moc"
