/*
 * Tests the navigation controller through the fixture's scene and manual clock. The cases cover
 * which view slides during a transition, which depends on whether the screens show the bar, and
 * the four slide directions with the 400 ms length. Further cases check how jump arguments and
 * isBack reach the arriving screen, that popped screens are released, that input is refused
 * mid-transition, and how invalid and overlapping requests are handled. The rest cover the
 * animated bar hide, a rendered frame and popover sizing. Each test builds its own NavigationScene
 * around a RecordingScreen root, and the screens it creates with new are never deleted by the
 * test.
 */
#include "NavigationFixture.h"
#include "QuillTest.h"

#include "common/QNButton.h"
#include "shell/QNNavigationBar.h"
#include "shell/QNNavigationController.h"
#include "shell/QNNavigationItem.h"
#include "shell/QNToolBar.h"
#include "shell/ShellArtwork.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <vector>

namespace {
// The bar's height in points; content below a shown bar starts at this y.
constexpr qreal kBarHeight = 45;
// A push transition's length in ms of animation time; kHalfway catches the views mid-slide.
constexpr int kTransitionMs = 400;
constexpr int kHalfway = kTransitionMs / 2;
} // namespace

class QNNavigationControllerTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  void jumpToScreenWithoutBarTransitionsContainer();
  void jumpBetweenScreensWithBarMovesOnlyContent();
  void transitionComesFromEachSide_data();
  void transitionComesFromEachSide();
  void argumentHandOver_data();
  void argumentHandOver();
  void isBackTellsHowScreenBecameCurrent();
  void popToPageReleasesScreensAbove();
  void inputRefusedDuringTransition_data();
  void inputRefusedDuringTransition();
  void backButtonHiddenWithOnlyRoot();
  void invalidRequestsDoNothing();
  void requestDuringTransitionCompletesItFirst();
  void barHidesAnimated();
  void renderedScreenShowsBarAndToolBar();
  void popoverSizeAddsBarForScreensShowingIt();
};

void QNNavigationControllerTest::jumpToScreenWithoutBarTransitionsContainer() {
  auto *root = new RecordingScreen("Root");
  NavigationScene fixture(root);
  QNNavigationController *nav = fixture.navigation;
  // With the bar shown, the content view starts below it and is shortened by the bar's height:
  // 1024 - 45 = 979.
  QCOMPARE(nav->contentView()->geometry(), QRectF(0, kBarHeight, 768, 1024 - kBarHeight));

  auto *editor = new RecordingScreen("Editor", false);
  nav->pageJump(editor, QVariant());
  QVERIFY(nav->isInTransition());
  // Right after the call, the new screen is loading while the old one is still current.
  QCOMPARE(nav->loadingController(), editor);
  QCOMPARE(nav->currentController(), root);
  fixture.clock.advance(kHalfway);
  // The container (and the bar with the leaving side) moves; the bar goes left.
  const QPointF container = nav->containerView()->pos();
  // Halfway through, the container has slid partway across from the right and has not moved
  // vertically.
  QVERIFY2(container.x() > 0 && container.x() < 768, qPrintable(QString::number(container.x())));
  QCOMPARE(container.y(), 0.0);
  QVERIFY(nav->navigationBar()->isVisible());
  QVERIFY(nav->navigationBar()->pos().x() < 0);
  QVERIFY(fixture.waitForTransition());

  QCOMPARE(nav->currentController(), editor);
  // The editor hides the bar, so the content fills the whole scene and the bar rests just above
  // the top, hidden.
  QCOMPARE(nav->containerView()->pos(), QPointF(0, 0));
  QCOMPARE(nav->contentView()->geometry(), QRectF(0, 0, 768, 1024));
  QCOMPARE(editor->geometry(), QRectF(0, 0, 768, 1024));
  QVERIFY(nav->isNavigationBarHidden());
  QVERIFY(!nav->navigationBar()->isVisible());
  QCOMPARE(nav->navigationBar()->pos(), QPointF(0, -kBarHeight));
  // The root, which is no longer shown, has been taken out of the scene.
  QVERIFY(!root->scene());

  nav->pageBack();
  fixture.clock.advance(kHalfway);
  // Back from the left: the container and the arriving bar come from the left.
  QVERIFY(nav->containerView()->pos().x() < 0);
  QVERIFY(nav->navigationBar()->isVisible());
  // The arriving bar moves in step with the container.
  QCOMPARE(nav->navigationBar()->pos().x(), nav->containerView()->pos().x());
  QVERIFY(fixture.waitForTransition());
  QCOMPARE(nav->currentController(), root);
  QCOMPARE(nav->contentView()->geometry(), QRectF(0, kBarHeight, 768, 1024 - kBarHeight));
  // The root's geometry is in content-view coordinates, so its y is 0 while the content view sits
  // at y 45.
  QCOMPARE(root->geometry(), QRectF(0, 0, 768, 1024 - kBarHeight));
  QCOMPARE(nav->navigationBar()->pos(), QPointF(0, 0));
  QVERIFY(nav->navigationBar()->isVisible());
}

void QNNavigationControllerTest::jumpBetweenScreensWithBarMovesOnlyContent() {
  auto *root = new RecordingScreen("Root");
  NavigationScene fixture(root);
  QNNavigationController *nav = fixture.navigation;
  auto *preview = new RecordingScreen("Preview");
  nav->pageJump(preview, QVariant());
  // The bar's items change at once.
  QCOMPARE(nav->navigationBar()->navigationItem(), preview->qnNavigationItem());
  fixture.clock.advance(kHalfway);
  // Both screens show the bar, so only the content view slides; the container and the bar stay
  // put.
  QVERIFY(nav->contentView()->pos().x() > 0);
  QCOMPARE(nav->contentView()->pos().y(), kBarHeight);
  QCOMPARE(nav->containerView()->pos(), QPointF(0, 0));
  QCOMPARE(nav->navigationBar()->pos(), QPointF(0, 0));
  QVERIFY(fixture.waitForTransition());
  QCOMPARE(nav->contentView()->pos(), QPointF(0, kBarHeight));
  QCOMPARE(preview->didAppearCount, 1);
  // Renaming the screen shown renames its bar at once.
  preview->setTitle("Pages of Travel diary");
  QCOMPARE(nav->navigationBar()->titleView()->property("text").toString(),
           QStringLiteral("Pages of Travel diary"));
}

void QNNavigationControllerTest::transitionComesFromEachSide_data() {
  QTest::addColumn<QNTransitionSubtype>("subtype");
  QTest::addColumn<QPointF>("sign");
  QTest::newRow("from right") << QNTransitionSubtype::FromRight << QPointF(1, 0);
  QTest::newRow("from left") << QNTransitionSubtype::FromLeft << QPointF(-1, 0);
  QTest::newRow("from top") << QNTransitionSubtype::FromTop << QPointF(0, -1);
  QTest::newRow("from bottom") << QNTransitionSubtype::FromBottom << QPointF(0, 1);
}

void QNNavigationControllerTest::transitionComesFromEachSide() {
  QFETCH(QNTransitionSubtype, subtype);
  QFETCH(QPointF, sign);
  auto *root = new RecordingScreen("Root");
  NavigationScene fixture(root);
  QNNavigationController *nav = fixture.navigation;
  auto *next = new RecordingScreen("Next");
  nav->pageJump(next, QVariant(), QNTransitionType::Push, subtype, false);
  fixture.clock.advance(kHalfway);
  // The content view's offset from its resting place below the bar.
  const QPointF moved = nav->contentView()->pos() - QPointF(0, kBarHeight);
  // The offset must lie on the sign's axis and point its way; for FromBottom the sign (0, 1) needs
  // a positive y and an x of 0.
  QVERIFY(moved.x() * sign.x() > 0 || moved.y() * sign.y() > 0);
  QCOMPARE(moved.x() * sign.y(), 0.0);
  QCOMPARE(moved.y() * sign.x(), 0.0);
  // 0.4 s, to the frame.
  fixture.clock.advance(kTransitionMs - 16 - kHalfway);
  QVERIFY(nav->isInTransition());
  fixture.clock.advance(16);
  QVERIFY(!nav->isInTransition());
  QCOMPARE(nav->currentController(), next);
}

void QNNavigationControllerTest::argumentHandOver_data() {
  QTest::addColumn<bool>("back");
  QTest::addColumn<int>("form");
  QTest::addColumn<bool>("handedOver");
  // form 0: the short operation; 1: with update true; 2: with update false.
  QTest::newRow("pageJump(screen, argument)") << false << 0 << true;
  QTest::newRow("pageJump(screen, argument, true)") << false << 1 << true;
  QTest::newRow("pageJump(screen, argument, false)") << false << 2 << false;
  // Going back, the short form does not hand the argument over, unlike the short jump.
  QTest::newRow("pageBack(screen, argument)") << true << 0 << false;
  QTest::newRow("pageBack(screen, argument, true)") << true << 1 << true;
  QTest::newRow("pageBack(screen, argument, false)") << true << 2 << false;
}

void QNNavigationControllerTest::argumentHandOver() {
  QFETCH(bool, back);
  QFETCH(int, form);
  QFETCH(bool, handedOver);
  auto *root = new RecordingScreen("Root");
  NavigationScene fixture(root);
  QNNavigationController *nav = fixture.navigation;
  auto *page = new RecordingScreen("Page");
  const QVariantMap argument{{"notebook", "com.quill.a"}, {"notePageIndex", 3}};
  // Going back, the root is the screen that arrives, so its record is the one checked.
  RecordingScreen *arriving = back ? root : page;
  if (back) {
    nav->pageJump(page, QVariant(), false);
    QVERIFY(fixture.waitForTransition());
    // Clearing the root's record after the first jump leaves only what the pageBack delivers.
    root->argumentsSeen.clear();
  }
  if (back && form == 0)
    nav->pageBack(nullptr, argument);
  else if (back)
    nav->pageBack(nullptr, argument, form == 1);
  else if (form == 0)
    nav->pageJump(page, argument);
  else
    nav->pageJump(page, argument, form == 1);
  // The argument is recorded in viewWillAppear, which has already run when the call returns,
  // before any animation time.
  QCOMPARE(arriving->argumentsSeen.size(), 1);
  QCOMPARE(arriving->argumentsSeen.first(), handedOver ? QVariant(argument) : QVariant());
  // Seen once: the screen base clears it as the screen appears.
  QVERIFY(!arriving->jumpArgument().isValid());
  QVERIFY(fixture.waitForTransition());
}

void QNNavigationControllerTest::isBackTellsHowScreenBecameCurrent() {
  auto *root = new RecordingScreen("Root");
  NavigationScene fixture(root);
  QNNavigationController *nav = fixture.navigation;
  auto *first = new RecordingScreen("First");
  auto *second = new RecordingScreen("Second");
  // Transition type None completes the jump within the call, so the checks that follow run without
  // advancing the clock.
  nav->pageJump(first, QVariant(), QNTransitionType::None, QNTransitionSubtype::FromRight, false);
  nav->pageJump(second, QVariant(), QNTransitionType::None, QNTransitionSubtype::FromRight, false);
  // Read before going back, which releases the second screen.
  QCOMPARE(second->isBackSeen, QList<bool>{false});
  nav->pageBack(nullptr, QVariant(), QNTransitionType::None, QNTransitionSubtype::FromLeft, false);
  // The first screen appeared twice: once by a jump and once by going back.
  QCOMPARE(first->isBackSeen, (QList<bool>{false, true}));
  QVERIFY(first->isBack());
  nav->pageJump(new RecordingScreen("Third"), QVariant());
  QVERIFY(fixture.waitForTransition());
  // The screen reached by a jump reports isBack as false.
  QVERIFY(!nav->currentController()->isBack());
}

void QNNavigationControllerTest::popToPageReleasesScreensAbove() {
  auto *root = new RecordingScreen("Root");
  NavigationScene fixture(root);
  QNNavigationController *nav = fixture.navigation;
  auto *shelf = new RecordingScreen("Shelf");
  // A QPointer becomes null when its screen is deleted, which shows when the controller releases
  // it.
  QPointer<RecordingScreen> editor = new RecordingScreen("Editor", false);
  QPointer<RecordingScreen> preview = new RecordingScreen("Preview");
  for (BaseViewController *screen :
       {static_cast<BaseViewController *>(shelf), static_cast<BaseViewController *>(editor.data()),
        static_cast<BaseViewController *>(preview.data())}) {
    nav->pageJump(screen, QVariant());
    // Each jump waits out its transition, because a jump made during a transition first completes
    // the running one.
    QVERIFY(fixture.waitForTransition());
  }
  QCOMPARE(nav->pageStack().count(), 4);

  nav->pageBack(shelf, QVariant());
  // Going back to the shelf shrinks the stack at once, and the editor, which lay between the shelf
  // and the current screen, is deleted right away.
  QCOMPARE(nav->pageStack().count(), 2);
  QVERIFY(!editor);
  // The leaving screen stays in view until its transition ends.
  QVERIFY(preview);
  QVERIFY(preview->isVisible() && preview->scene());
  QVERIFY(fixture.waitForTransition());
  // The preview is deleted only once the back transition ends.
  QVERIFY(!preview);
  QCOMPARE(nav->currentController(), shelf);
  QVERIFY(shelf->isBack());
}

void QNNavigationControllerTest::inputRefusedDuringTransition_data() {
  QTest::addColumn<bool>("touch");
  QTest::newRow("click") << false;
  QTest::newRow("touch") << true;
}

void QNNavigationControllerTest::inputRefusedDuringTransition() {
  QFETCH(bool, touch);
  auto *root = new RecordingScreen("Root");
  NavigationScene fixture(root);
  QNNavigationController *nav = fixture.navigation;
  auto *next = new RecordingScreen("Next");
  auto *button = new QNButton;
  button->setSize({200, 100});
  button->setParentItem(next);
  button->setPos(284, 100); // high enough to be inside the window halfway through the slide
  QSignalSpy clicked(button, &QNButton::clicked);
  // Presses an item's centre in scene coordinates, by tap or by mouse click depending on the row.
  const auto press = [&](QGraphicsObject *item) {
    const QPointF centre = item->mapToScene(item->boundingRect().center());
    touch ? fixture.input.tap(centre) : fixture.input.click(centre);
  };

  nav->pageJump(next, QVariant(), QNTransitionType::Push, QNTransitionSubtype::FromBottom, false);
  fixture.clock.advance(kHalfway);
  QVERIFY(nav->isInTransition());
  // Both the sliding button and the bar's back button, which stands still, are
  // pressed where they are shown.
  press(button);
  press(nav->navigationBar()->backButton());
  QVERIFY(nav->isInTransition());
  QVERIFY(fixture.waitForTransition());
  // Neither press took effect: the button got no click, the back button started no pop, and both
  // screens are still on the stack.
  QCOMPARE(clicked.count(), 0);
  QCOMPARE(nav->pageStack().count(), 2);
  QCOMPARE(nav->currentController(), next);
  // With the transition over, the same press reaches the button.
  press(button);
  QCOMPARE(clicked.count(), 1);
}

void QNNavigationControllerTest::backButtonHiddenWithOnlyRoot() {
  auto *root = new RecordingScreen("Root");
  NavigationScene fixture(root);
  QNNavigationController *nav = fixture.navigation;
  QNNavigationBar *bar = nav->navigationBar();
  QVERIFY(bar->backButton());
  // The back button is the bar's only left item even when only the root is on the stack, where it
  // is merely hidden.
  QCOMPARE(bar->leftItems(), QNToolBar::Views{bar->backButton()});
  QVERIFY(!bar->backButton()->isVisible());

  nav->pageJump(new RecordingScreen("Next"), QVariant());
  // The back button shows as soon as the jump is requested, before the transition runs.
  QVERIFY(bar->backButton()->isVisible());
  QVERIFY(fixture.waitForTransition());
  // The bar's back button, tapped in the scene, goes back to the root.
  const QPointF button = bar->backButton()->mapToScene(bar->backButton()->boundingRect().center());
  fixture.input.click(button);
  QVERIFY(nav->isInTransition());
  QVERIFY(fixture.waitForTransition());
  QCOMPARE(nav->currentController(), root);
  QVERIFY(!bar->backButton()->isVisible());
}

void QNNavigationControllerTest::invalidRequestsDoNothing() {
  auto *root = new RecordingScreen("Root");
  NavigationScene fixture(root);
  QNNavigationController *nav = fixture.navigation;
  // A null screen and going back from the root are both ignored and start no transition.
  nav->pageJump(nullptr, QVariant());
  nav->pageBack();
  QVERIFY(!nav->isInTransition());
  // A screen never put on the stack.
  RecordingScreen stranger("Stranger");
  auto *next = new RecordingScreen("Next");
  nav->pageJump(next, QVariant());
  QVERIFY(fixture.waitForTransition());
  // Going back to a screen not on the stack, jumping to the current screen and jumping to a screen
  // lower on the stack are all ignored.
  nav->pageBack(&stranger, QVariant());
  nav->pageJump(next, QVariant());
  nav->pageJump(root, QVariant());
  QVERIFY(!nav->isInTransition());
  QCOMPARE(nav->pageStack().count(), 2);
  QCOMPARE(nav->currentController(), next);
  // The root recorded no appearance at all, so the ignored jump to it did not show it again.
  QVERIFY(root->isBackSeen.isEmpty());
}

void QNNavigationControllerTest::requestDuringTransitionCompletesItFirst() {
  auto *root = new RecordingScreen("Root");
  NavigationScene fixture(root);
  QNNavigationController *nav = fixture.navigation;
  auto *first = new RecordingScreen("First");
  auto *second = new RecordingScreen("Second");
  nav->pageJump(first, QVariant());
  nav->pageJump(second, QVariant());
  // The second request, made mid-transition, first finishes the first jump: that screen has
  // appeared once and is current, while the second is loading.
  QCOMPARE(first->didAppearCount, 1);
  QCOMPARE(nav->currentController(), first);
  QCOMPARE(nav->loadingController(), second);
  QVERIFY(fixture.waitForTransition());
  QCOMPARE(nav->currentController(), second);
  QCOMPARE(nav->pageStack().count(), 3);
  // With three screens on the stack, this returns to the root alone.
  nav->loadRootController();
  QVERIFY(fixture.waitForTransition());
  QCOMPARE(nav->currentController(), root);
  QCOMPARE(nav->pageStack().count(), 1);
}

void QNNavigationControllerTest::barHidesAnimated() {
  auto *root = new RecordingScreen("Root");
  NavigationScene fixture(root);
  QNNavigationController *nav = fixture.navigation;
  // Hides the bar with animation; the bar slides up and becomes invisible only at the end.
  nav->setNavigationBarHidden(true, true);
  fixture.clock.advance(kHalfway);
  QVERIFY(nav->navigationBar()->isVisible());
  const qreal barY = nav->navigationBar()->pos().y();
  // Halfway, the bar sits partly above the scene's top, between 0 and -45.
  QVERIFY2(barY < 0 && barY > -kBarHeight, qPrintable(QString::number(barY)));
  fixture.clock.advance(kHalfway - 16);
  QVERIFY(nav->navigationBar()->isVisible());
  fixture.clock.advance(16);
  QVERIFY(!nav->navigationBar()->isVisible());
  // With the bar gone, the content view and the root take the full 1024-point height.
  QCOMPARE(nav->contentView()->geometry(), QRectF(0, 0, 768, 1024));
  QCOMPARE(root->size(), QSizeF(768, 1024));
}

void QNNavigationControllerTest::renderedScreenShowsBarAndToolBar() {
  auto *root = new RecordingScreen("Root");
  NavigationScene fixture(root);
  QNNavigationController *nav = fixture.navigation;
  auto *diary = new RecordingScreen("Travel diary");
  const auto icon = [](const char *name) { return ShellArtwork::pictureOrPlate(name, {32, 32}); };
  auto *share = new QNButton(icon("share_btn"), icon("share_btn"));
  diary->qnNavigationItem()->setRightBarItems({share});
  auto *tools = new QNToolBar(2 << 16, diary);
  // In diary coordinates the tool bar covers the bottom 50 points of the 979-point content: 1024 -
  // 45 - 50 = 929, so in the scene it spans y 974 to 1024.
  tools->setGeometry(0, 1024 - kBarHeight - 50, 768, 50);
  // The bar holds its items without owning them.
  std::vector<std::unique_ptr<QNButton>> buttons;
  QNToolBar::Views views;
  for (const char *name : {"pen_btn", "mark_pen_btn", "eraser_btn"}) {
    buttons.push_back(std::make_unique<QNButton>(icon(name), icon(name)));
    views.append(buttons.back().get());
  }
  tools->setCenterItems(views);
  // Type None shows the diary within the call, so the render below needs no clock.
  nav->pageJump(diary, QVariant(), QNTransitionType::None, QNTransitionSubtype::FromRight, false);

  const QImage image = fixture.render();
  QuillTest::keepSnapshot(image, QStringLiteral("navigation-bar"));
  // The bar is pale paper behind dark title text; the page below is white.
  QVERIFY(image.pixelColor(600, 5).lightness() > 220);
  // A point in the middle of the page, clear of both bars.
  QCOMPARE(image.pixelColor(384, 500), QColor(Qt::white));
  bool titleInk = false;
  for (int x = 330; x < 440 && !titleInk; ++x)
    titleInk = image.pixelColor(x, 22).lightness() < 120;
  QVERIFY2(titleInk, "the title is drawn in the middle of the bar");
  // The back button stands at the left, the share button at the right.
  QVERIFY(nav->navigationBar()->backButton()->isVisible());
  // The share button's right edge lies 10 points inside the bar's right edge.
  QCOMPARE(share->pos().x(), 768 - 10 - share->boundingRect().width());
  // The tool bar's gradient: rosy at its edges, pale grey in its middle.
  const QColor edge = image.pixelColor(5, 1024 - 49);
  const QColor middle = image.pixelColor(5, 1024 - 25);
  QVERIFY2(edge.red() > edge.green() + 60, qPrintable(edge.name()));
  QVERIFY2(qAbs(middle.red() - middle.green()) < 20, qPrintable(middle.name()));
}

void QNNavigationControllerTest::popoverSizeAddsBarForScreensShowingIt() {
  auto *menu = new RecordingScreen("Settings");
  menu->setPreferredSize(320, 400);
  NavigationScene fixture(menu);
  // The root shows the bar, so the popover height adds 45 to its preferred 400, giving 445.
  QCOMPARE(fixture.navigation->contentSizeForViewInPopover(), QSizeF(320, 400 + kBarHeight));
  auto *colours = new RecordingScreen("Colours", false);
  colours->setPreferredSize(320, 240);
  fixture.navigation->pageJump(colours, QVariant(), QNTransitionType::None,
                               QNTransitionSubtype::FromRight, false);
  // A screen that hides the bar reports its preferred size unchanged.
  QCOMPARE(fixture.navigation->contentSizeForViewInPopover(), QSizeF(320, 240));
}

QUILL_TEST(QNNavigationControllerTest)
#include "QNNavigationControllerTest.moc"
