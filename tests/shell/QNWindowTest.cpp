/*
 * Tests the window's on-screen keyboard geometry and its double-tap and hold relays. Input is fed
 * through SceneInput into the window's own scene, and hold timing is driven by the manual
 * animation clock. init builds a fresh clock, window and input and registers observers that
 * collect the two kinds of notification. cleanup clears the observers first, then the input, the
 * window and the clock. Both relays start off and are switched by the window's begin and end
 * calls.
 */
#include "QuillTest.h"

#include "ManualAnimationDriver.h"
#include "SceneInput.h"
#include "common/NotificationCenter.h"
#include "common/SceneWidgetOverlay.h"
#include "shell/QNWindow.h"
#include "shell/WindowGestureRelay.h"

#include <QEventPoint>
#include <QGraphicsRectItem>
#include <QGraphicsWidget>
#include <QGuiApplication>
#include <QInputMethod>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {
// An item that takes touches itself, so no mouse stands in for them.
class TouchItem : public QGraphicsRectItem {
public:
  explicit TouchItem(const QRectF &rect) : QGraphicsRectItem(rect) { setAcceptTouchEvents(true); }

protected:
  // Accepts touch begin, update and end events, so the scene counts the touch as taken and makes
  // no mouse event of it.
  bool sceneEvent(QEvent *event) override {
    if (event->type() >= QEvent::TouchBegin && event->type() <= QEvent::TouchEnd) {
      event->accept();
      return true;
    }
    return QGraphicsRectItem::sceneEvent(event);
  }
};
} // namespace

// The window: where it says the on-screen keyboard lies, and its double-tap and hold relays,
// given touches and the mouse through its own scene.
class QNWindowTest : public QObject {
  Q_OBJECT
  std::unique_ptr<ManualAnimationDriver> animations;
  std::unique_ptr<QNWindow> window;
  std::unique_ptr<SceneInput> input;
  // Filled by the observers and cleared in init for each test.
  QList<Notification> doubleTaps;
  QList<Notification> holds;
  // Kept for the test's length; cleanup clears them before the window goes.
  std::vector<NotificationObservation> observations;

  void observe() {
    observations.emplace_back(kQNWindowDoubleTapNotification, window.get(),
                              [this](const Notification &note) { doubleTaps.append(note); });
    observations.emplace_back(kQNWindowLongPressedNotification, window.get(),
                              [this](const Notification &note) { holds.append(note); });
  }

private Q_SLOTS:
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    animations = std::make_unique<ManualAnimationDriver>();
    window = std::make_unique<QNWindow>();
    auto *root = new QGraphicsWidget;
    window->setRootViewController(root);
    window->show();
    // Waits for the window to be exposed before the input helper is built and any event is sent.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    input = std::make_unique<SceneInput>(*window);
    doubleTaps.clear();
    holds.clear();
    observe();
  }
  void cleanup() {
    observations.clear();
    input.reset();
    window.reset();
    animations.reset();
  }

  // A real widget laid over the scene (the drawer's web view) stays on its item's rectangle and
  // takes the window's new scale when the window is resized.
  void anOverlaidWidgetFollowsTheWindowsScale() {
    auto *overlay = new SceneWidgetOverlay;
    window->scene()->addItem(overlay);
    overlay->setGeometry(100, 200, 300, 150);
    auto *widget = new QWidget;
    overlay->setWidget(widget);
    // QTRY polls the event loop, because the overlay only goes live and positions its widget after
    // setWidget returns.
    QTRY_VERIFY(overlay->isLive());
    QCOMPARE(widget->geometry(), QRect(100, 200, 300, 150));
    QSignalSpy scaled(overlay, &SceneWidgetOverlay::scaleChanged);
    window->resize(384, 512);
    // Halving the window from 768 by 1024 to 384 by 512 halves the scale, so 100, 200, 300, 150
    // becomes 50, 100, 150, 75.
    QTRY_COMPARE(widget->geometry(), QRect(50, 100, 150, 75));
    QCOMPARE(overlay->viewScale(), 0.5);
    // Exactly one scale change for one resize.
    QCOMPARE(scaled.size(), 1);
    delete overlay;
  }

  void withoutOnScreenKeyboardNothingIsOnIt() {
    // Precondition: the platform announces no keyboard during the run.
    QVERIFY(QGuiApplication::inputMethod()->keyboardRectangle().isEmpty());
    QVERIFY(!window->isKeyboardShowing());
    QVERIFY(window->keyboardFrame().isEmpty());
    for (const QPointF &point : {QPointF(0, 0), QPointF(384, 1000), QPointF(767, 1023)})
      QVERIFY(!window->pointOnKeyboard(point));
  }

  void followsTheAnnouncedKeyboard_data() {
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<QRectF>("announced"); // in the window's own coordinates
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("showing");
    QTest::addColumn<QRectF>("frame"); // in the window's points
    QTest::newRow("docked at the bottom")
        << QSize(768, 1024) << QRectF(0, 700, 768, 324) << true << true << QRectF(0, 700, 768, 324);
    // The window's coordinates are at half scale, so 350 and 162 become 700 and 324 window points,
    // the same frame as the full-size row.
    QTest::newRow("window at half size")
        << QSize(384, 512) << QRectF(0, 350, 384, 162) << true << true << QRectF(0, 700, 768, 324);
    // 900 + 324 = 1224 passes the 1024-point bottom, so the keyboard does not count as showing,
    // though its frame is still reported.
    QTest::newRow("partly below the edge") << QSize(768, 1024) << QRectF(0, 900, 768, 324) << true
                                           << false << QRectF(0, 900, 768, 324);
    QTest::newRow("hidden") << QSize(768, 1024) << QRectF(0, 700, 768, 324) << false << false
                            << QRectF();
  }
  void followsTheAnnouncedKeyboard() {
    QFETCH(QSize, windowSize);
    QFETCH(QRectF, announced);
    QFETCH(bool, visible);
    QFETCH(bool, showing);
    QFETCH(QRectF, frame);
    window->resize(windowSize);
    // Waits until the resize has taken effect before the keyboard is announced.
    QTRY_COMPARE(window->size(), windowSize);
    QSignalSpy changed(window.get(), &QNWindow::keyboardChanged);
    window->keyboardDidChange(announced, visible);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(window->isKeyboardShowing(), showing);
    QCOMPARE(window->keyboardFrame(), frame);
    // The point (384, 1000) lies inside every non-empty frame, and (384, 600) lies above all of
    // them.
    QCOMPARE(window->pointOnKeyboard({384, 1000}), !frame.isEmpty());
    QVERIFY(!window->pointOnKeyboard({384, 600}));
    // A point of an item, in the item's coordinates.
    auto *item = new QGraphicsRectItem(0, 0, 100, 100, window->rootViewController());
    item->setPos(300, 650);
    // With the item at (300, 650), its point (10, 340) becomes (310, 990), inside the frame, while
    // (10, 10) becomes (310, 660), above it.
    QCOMPARE(window->pointOnKeyboard({10, 340}, item), !frame.isEmpty());
    QVERIFY(!window->pointOnKeyboard({10, 10}, item));

    window->keyboardDidChange(announced, false); // it goes away
    QVERIFY(!window->isKeyboardShowing());
    QVERIFY(!window->pointOnKeyboard({384, 1000}));
  }

  void doubleTapIsRelayedOnceWhileOn_data() {
    QTest::addColumn<bool>("touchItem"); // a touch an item takes, or one that becomes the mouse
    QTest::addColumn<bool>("mouse");
    QTest::newRow("touch taken by an item") << true << false;
    QTest::newRow("touch nobody takes") << false << false;
    QTest::newRow("mouse") << false << true;
  }
  void doubleTapIsRelayedOnceWhileOn() {
    QFETCH(bool, touchItem);
    QFETCH(bool, mouse);
    // The item covers the whole window, so every touch lands on it.
    if (touchItem)
      window->scene()->addItem(new TouchItem(QRectF(0, 0, 768, 1024)));
    const QPointF at(200, 300);
    const auto doubleTap = [&] {
      if (mouse)
        input->doubleClick(at);
      else
        input->doubleTap(at);
    };
    doubleTap(); // off at first
    QVERIFY(doubleTaps.isEmpty());

    window->beginDoubleTapNotification();
    doubleTap();
    QCOMPARE(doubleTaps.size(), 1);
    const Notification &note = doubleTaps.first();
    QCOMPARE(note.object, window.get());
    QCOMPARE(note.userInfo.value(kQNWindowKey).value<QObject *>(), window.get());
    QCOMPARE(note.userInfo.value(kQNWindowTapLocationKey).toPointF(), at);
    // The note carries the window, the tap location and the touch point, all at the tapped
    // position.
    QCOMPARE(note.userInfo.value(kQNWindowTouchKey).value<QEventPoint>().scenePosition(), at);
    input->tap(at); // a single tap after a pause is no double tap
    QCOMPARE(doubleTaps.size(), 1);

    window->endDoubleTapNotification();
    doubleTap();
    QCOMPARE(doubleTaps.size(), 1);
    animations->advance(1000);
    QVERIFY(holds.isEmpty()); // that relay is off
  }

  void stillHoldIsRelayedWhileOn() {
    window->scene()->addItem(new TouchItem(QRectF(0, 0, 768, 1024)));
    const QPointF at(400, 500);
    input->touchPress(0, at); // off at first
    animations->advance(WindowGestureRelay::kHoldMs + 50);
    input->touchRelease(0, at);
    QVERIFY(holds.isEmpty());

    window->beginLongPressNotification();
    input->touchPress(0, at);
    // 50 ms short of the hold time, nothing fires; 100 ms later, 50 ms past it, exactly one hold
    // does.
    animations->advance(WindowGestureRelay::kHoldMs - 50);
    QVERIFY(holds.isEmpty());
    animations->advance(100);
    QCOMPARE(holds.size(), 1);
    QCOMPARE(holds.first().object, window.get());
    QCOMPARE(holds.first().userInfo.value(kQNWindowTapLocationKey).toPointF(), at);
    animations->advance(WindowGestureRelay::kHoldMs * 2); // once per hold
    input->touchRelease(0, at);
    QCOMPARE(holds.size(), 1);

    // The mouse held still is a hold too.
    input->press(at);
    animations->advance(WindowGestureRelay::kHoldMs + 50);
    input->release(at);
    QCOMPARE(holds.size(), 2);
    // A held press never counts as a double tap.
    QVERIFY(doubleTaps.isEmpty());
  }

  void holdIsCancelled_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("moved a little") << "move";
    QTest::newRow("lifted early") << "lift";
    QTest::newRow("second finger") << "second";
    QTest::newRow("relay switched off") << "off";
  }
  void holdIsCancelled() {
    QFETCH(QString, how);
    window->scene()->addItem(new TouchItem(QRectF(0, 0, 768, 1024)));
    window->beginLongPressNotification();
    const QPointF at(400, 500);
    input->touchPress(0, at);
    // Each row cancels halfway through the hold time; even a half-point move is enough.
    animations->advance(WindowGestureRelay::kHoldMs / 2);
    if (how == "move")
      input->touchMove(0, at + QPointF(0.5, 0));
    else if (how == "lift")
      input->touchRelease(0, at);
    else if (how == "second")
      input->touchPress(1, at + QPointF(100, 0));
    else
      window->endLongPressNotification();
    // The cancellation takes effect at once: no hold is pending, and none fires after twice the
    // hold time.
    QVERIFY(!window->gestureRelay()->isHoldPending());
    animations->advance(WindowGestureRelay::kHoldMs * 2);
    QVERIFY(holds.isEmpty());
  }
};

QUILL_TEST(QNWindowTest)
#include "QNWindowTest.moc"
