/*
 * Tests the card drawer's layout and gestures with plain cards: DrawerScreen builds a drawer from
 * two sources, "web" and "reader", each pushing one card named after itself, then tests push more
 * cards, drag with touch through the window's input, advance the animations by hand and read back
 * card centres, the front index and the source list. Card centres are measured in scene x; the
 * values used show that one card centres at 384.5, two at 321.5 and 531.5.
 */
#include "DrawerWindow.h"
#include "QuillTest.h"

#include "common/ExcerptNotifications.h"
#include "common/FolderPaths.h"
#include "common/NotificationCenter.h"
#include "excerpt/QNDrawerViewController.h"
#include "excerpt/SourceListViewController.h"

#include <QPointer>
#include <QTest>

namespace {
// A card as a source makes it: a plain panel of the default width.
QGraphicsWidget *newCard(const QString &name) {
  auto *card = new QGraphicsWidget;
  card->setObjectName(name);
  return card;
}

QList<GrabSource> twoSources() {
  const auto source = [](const QString &name) {
    // Each source pushes a single card, so selecting a source with no cards yet gives one card
    // named "<source> 1".
    return GrabSource{name, [name](QNDrawerViewController &drawer) {
                        drawer.pushController(newCard(name + " 1"));
                      }};
  };
  return {source("web"), source("reader")};
}

// The drawer with two sources, each making one card named after it.
struct DrawerScreen : DrawerWindow {
  DrawerScreen() : DrawerWindow(twoSources()) {}
  qreal center(int index) const {
    return drawer->cardRect(drawer->controllers().at(index)).center().x();
  }
  QList<qreal> centers() const {
    QList<qreal> all;
    for (int i = 0; i < drawer->controllers().size(); ++i)
      all << center(i);
    return all;
  }
  // Adds cards named "more 2", "more 3", ... after the front one.
  void push(int count) {
    for (int i = 0; i < count; ++i)
      drawer->pushController(newCard(QStringLiteral("more %1").arg(i + 2)));
    // One second of animation lets the cards settle before the test measures them.
    animations.advance(1000);
  }
  // One finger drags by dx from a point on the card at index, taking ms in steps of a frame.
  void drag(int index, qreal dx, int ms) {
    const QPointF from(center(index), 900);
    // At least one move is made, even for a drag shorter than a frame.
    const int steps = qMax(1, ms / SceneInput::kFrameMs);
    input.touchPress(0, from);
    for (int step = 1; step <= steps; ++step) {
      // Each step waits one frame less than its share of ms before the next move.
      input.wait(ms / steps - SceneInput::kFrameMs);
      input.touchMove(0, from + QPointF(dx * step / steps, 0));
    }
    input.touchRelease(0, from + QPointF(dx, 0));
  }
};
} // namespace

class DrawerTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    setResourceFolder(QUILL_RESOURCE_DIR);
  }

  void cardsStandAtTheirAnchors() {
    DrawerScreen screen;
    QCOMPARE(screen.centers(), QList<qreal>({384.5}));
    // A centre of 384.5 with a left edge at 148 gives a card 473 wide.
    QCOMPARE(screen.drawer->cardRect(screen.drawer->frontViewController()).left(), 148.0);
    screen.push(1);
    QCOMPARE(screen.centers(), QList<qreal>({321.5, 531.5}));
    QCOMPARE(screen.drawer->indexOfFrontViewController(), 1);
    screen.drawer->moveRightViewControllerToRightAnchorPoint(screen.drawer->controllers().at(0),
                                                             true);
    screen.animations.advance(1000);
    // Moving the first card to the right anchor puts it back at the single-card centre.
    QCOMPARE(screen.centers(), QList<qreal>({384.5, 854.5}));
  }

  void cardsBesideTheFrontOneOvershootAndSettle() {
    DrawerScreen screen;
    screen.push(1);
    screen.drawer->moveRightViewControllerToRightAnchorPoint(screen.drawer->controllers().at(0),
                                                             true);
    // Two thirds into the half second, the front card stands 5% of its travel (63) past its place.
    screen.animations.advance(333);
    // The travel is 384.5 − 321.5 = 63, and 5% of it is 3.15.
    QVERIFY(qAbs(screen.center(0) - (384.5 + 3.15)) < 1);
    screen.animations.advance(400);
    QCOMPARE(screen.centers(), QList<qreal>({384.5, 854.5}));
  }

  void aSingleCardFollowsHalfTheFinger() {
    DrawerScreen screen;
    screen.input.touchPress(0, QPointF(400, 900));
    for (int x = 410; x <= 500; x += 10)
      screen.input.touchMove(0, QPointF(x, 900));
    // The finger moved 100, from 400 to 500, and the card 50.
    QCOMPARE(screen.center(0), 384.5 + 50);
    screen.input.touchRelease(0, QPointF(500, 900));
    screen.animations.advance(1000);
    // Released, the only card goes back to its place.
    QCOMPARE(screen.centers(), QList<qreal>({384.5}));
  }

  // A quick flick right brings the previous card to the front; the same drag done slowly settles
  // on the card that stands best, which is still the front one.
  void aFlickMovesOneCard_data() {
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("front");
    QTest::newRow("flick") << 96 << 1;
    // The same 15-point drag over 1600 ms instead of 96 leaves the third card, index 2, in front.
    QTest::newRow("slow drag") << 1600 << 2;
  }
  void aFlickMovesOneCard() {
    QFETCH(int, ms);
    QFETCH(int, front);
    DrawerScreen screen;
    screen.push(2);
    QCOMPARE(screen.drawer->indexOfFrontViewController(), 2);
    screen.drag(2, 15, ms);
    screen.animations.advance(1000);
    QCOMPARE(screen.drawer->controllers().size(), 3);
    QCOMPARE(screen.drawer->indexOfFrontViewController(), front);
    // The front card ends where centerXForCard places it for that front index.
    QCOMPARE(screen.center(front), screen.drawer->centerXForCard(front, front));
  }

  void draggingTheLastCardFarRightClosesIt() {
    DrawerScreen screen;
    screen.push(2);
    QPointer<QGraphicsWidget> last = screen.drawer->controllers().at(2);
    // A 520-point drag on the last card closes it; the QPointer turns null once the card is
    // deleted.
    screen.drag(2, 520, 800);
    screen.animations.advance(1000);
    QCOMPARE(screen.drawer->controllers().size(), 2);
    QVERIFY(!last);
    QCOMPARE(screen.drawer->indexOfFrontViewController(), 1);
    QCOMPARE(screen.centers(), QList<qreal>({321.5, 531.5}));

    // Only a little to the right, it stays.
    screen.drag(1, 15, 800);
    screen.animations.advance(1000);
    QCOMPARE(screen.drawer->controllers().size(), 2);
  }

  void pushingAfterACardThatIsNotInTheStackReplacesAll() {
    DrawerScreen screen;
    screen.push(2);
    auto *stranger = newCard("stranger");
    auto *fresh = newCard("fresh");
    // stranger was never pushed, so the stack is cleared and only fresh remains; the test deletes
    // stranger itself.
    screen.drawer->pushController(fresh, stranger);
    screen.animations.advance(1000);
    QCOMPARE(screen.drawer->controllers(), QList<QGraphicsWidget *>({fresh}));
    QCOMPARE(screen.centers(), QList<qreal>({384.5}));
    delete stranger;
  }

  void eachSourceKeepsItsCardsAndFrontCard() {
    DrawerScreen screen;
    screen.push(2);
    screen.drag(2, 15, 96);
    screen.animations.advance(1000);
    const QList<QGraphicsWidget *> webCards = screen.drawer->controllers();
    QCOMPARE(screen.drawer->indexOfFrontViewController(), 1);

    // Row 1 is the reader source, whose single card replaces the web cards on screen.
    screen.input.tap(screen.list->rowRect(1).center());
    screen.animations.advance(1000);
    QCOMPARE(screen.list->selectedRow(), 1);
    QCOMPARE(screen.drawer->controllers().size(), 1);
    QCOMPARE(screen.drawer->frontViewController()->objectName(), QString("reader 1"));
    for (QGraphicsWidget *card : webCards)
      QVERIFY(!card->isVisible());

    screen.input.tap(screen.list->rowRect(0).center());
    screen.animations.advance(1000);
    QCOMPARE(screen.drawer->controllers(), webCards);
    QCOMPARE(screen.drawer->indexOfFrontViewController(), 1);
    // The web cards come back in the same order and front index, the third standing at 1001.5
    // beyond the right of the drawer.
    QCOMPARE(screen.centers(), QList<qreal>({321.5, 531.5, 1001.5}));
    QVERIFY(webCards.at(1)->isVisible());
  }

  void anAddressFromElsewhereOpensTheBrowserSource() {
    DrawerScreen screen;
    // Starting on the reader source makes the notification switch back to row 0.
    screen.list->selectSource(1);
    QVariantMap passedOn;
    NotificationObservation browser(kQNWebViewOpenURLNotification, nullptr,
                                    [&](const Notification &note) { passedOn = note.userInfo; });
    const QVariantMap address{{kExcerptURLKey, "http://example.com/"}};
    NotificationCenter::defaultCenter().postNotification(kExcerptOpenWebURLNotification, nullptr,
                                                         address);
    QCOMPARE(screen.list->selectedRow(), 0);
    QCOMPARE(screen.drawer->frontViewController()->objectName(), QString("web 1"));
    // The userInfo is passed on unchanged to the browser's open-URL notification.
    QCOMPARE(passedOn, address);
  }

  void theCloseRowHidesTheDrawer() {
    DrawerScreen screen;
    // Row 2 comes after the two sources; tapping it starts hiding the drawer at once, and it is
    // invisible once the animation ends.
    screen.input.tap(screen.list->rowRect(2).center());
    QVERIFY(!screen.drawer->showing());
    screen.animations.advance(1000);
    QVERIFY(!screen.drawer->isVisible());
    screen.drawer->showViewAnimated(true);
    screen.animations.advance(1000);
    // Shown again, the drawer has its single card back at 384.5 and the list at x 0.
    QCOMPARE(screen.centers(), QList<qreal>({384.5}));
    QCOMPARE(screen.list->x(), 0.0);
  }
};

QUILL_TEST(DrawerTest)
#include "DrawerTest.moc"
