/*
 * Tests the shared alert centre against a real window scene, with a manual animation clock so that
 * pop-ins and fades move on only when the test calls advance. Each init attaches the centre to a
 * fresh SceneFixture. Alerts made through QNAlertView::alertWithTitle are then listed by the
 * centre, placed in that scene above one shared mask, and scaled up from nearly nothing. Clicks go
 * through the fixture's view, so hit-testing on the mask, the panel and the buttons is the real
 * one. Cleanup detaches the scene before the window goes, flushes deferred deletes, and drops the
 * clock last.
 */
#include "QuillTest.h"

#include "ManualAnimationDriver.h"
#include "SceneFixture.h"
#include "common/FolderPaths.h"
#include "common/QNActivityIndicator.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>

namespace {
// Shorthand for the singleton centre. Because every test shares it, init gives it the test's scene
// and cleanup takes the scene away again.
QNAlertCenter &center() {
  return QNAlertCenter::sharedQNAlertCenter();
}

// The centre of the item's scene bounding rect, used both as a click point for buttons and as the
// expected alert position.
QPointF sceneCentre(const QGraphicsItem *item) {
  return item->sceneBoundingRect().center();
}

// A page item that counts the presses reaching it.
class PressCounter : public QGraphicsRectItem {
public:
  using QGraphicsRectItem::QGraphicsRectItem;
  // Counts only the presses the scene delivers to this item, so it stays at zero while the mask or
  // an alert takes them.
  int presses = 0;

protected:
  // Counts every press delivered, wherever it lands on the rect.
  void mousePressEvent(QGraphicsSceneMouseEvent *) override { ++presses; }
};
} // namespace

// How long an alert pops in and fades out.
constexpr int kPopMs = 500;
// Tests advance by these amounts to reach the end of each animation; the 16 ms steps elsewhere
// check one frame before the end.
constexpr int kFadeMs = 300;

// Alerts on the window's real scene, clicked through the view, with animation time moved on by
// the test.
class QNAlertCenterTest : public QObject {
  Q_OBJECT
  std::unique_ptr<ManualAnimationDriver> clock;
  // Rebuilt in each init, so every test starts with a scene holding only the white page.
  std::unique_ptr<SceneFixture> window;

  // Shows an alert and lets it pop in, so clicks land where it rests.
  QPointer<QNAlertView> shown(const QString &tip, int type, QNAlertView::Action action = {}) {
    // Settling takes exactly kPopMs of clock. The warning fails the test, because init makes
    // unexpected warnings fatal.
    QPointer<QNAlertView> alert = QNAlertView::alertWithTitle("TIP", tip, type, std::move(action));
    clock->advance(kPopMs);
    if (!alert || alert->scale() != 1.0)
      qWarning("alert did not settle");
    return alert;
  }

private Q_SLOTS:
  // The buttons' localised titles.
  void initTestCase() { setResourceFolder(QUILL_RESOURCE_DIR); }
  void init() {
    QuillTest::failOnUnexpectedWarnings();
    // The clock exists before any alert is shown, so every animation the test starts is driven by
    // advance.
    clock = std::make_unique<ManualAnimationDriver>();
    window = std::make_unique<SceneFixture>();
    center().setScene(&window->scene);
  }
  // The order matters here. The centre lets go of the scene before the window that owns it is
  // destroyed, deferred deletions of dismissed alerts run while the clock still exists, and the
  // clock goes last.
  void cleanup() {
    center().setScene(nullptr);
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clock.reset();
  }

  // Just after showing, the alert is listed, in the scene, and almost zero in scale, above a mask
  // that covers the whole 768 x 1024 scene at opacity 0.3. At 250 ms it is past half size, and
  // only at the full 500 ms is it at scale 1, centred at (384, 512).
  void showsCentredOverOneMask() {
    QPointer<QNAlertView> alert = QNAlertView::alertWithTitle("TIP", "Saved", QNAlertTypeMessage);
    QCOMPARE(center().alerts(), QList<QNAlertView *>{alert});
    QCOMPARE(alert->scene(), &window->scene);
    QVERIFY(alert->scale() < 0.01); // pops in from almost nothing
    QGraphicsObject *mask = center().maskView();
    QVERIFY(mask);
    QCOMPARE(mask->opacity(), 0.3);
    QCOMPARE(mask->sceneBoundingRect(), QRectF(0, 0, 768, 1024));
    QVERIFY(alert->zValue() > mask->zValue());
    clock->advance(kPopMs / 2);
    QVERIFY(alert->scale() > 0.5);
    QCOMPARE_NE(alert->scale(), 1.0);
    // This is 484 ms of 500, one 16 ms frame short of the end, so the scale is still below 1.
    clock->advance(kPopMs / 2 - 16);
    QCOMPARE_NE(alert->scale(), 1.0); // still settling
    clock->advance(16);
    QCOMPARE(alert->scale(), 1.0);
    QCOMPARE(sceneCentre(alert), QPointF(384, 512));
  }

  // A notice starts a 1000 ms stay at once. At 990 ms it is still listed. At 1000 ms it leaves the
  // list, but the object survives the 300 ms fade, after which both it and the mask are gone.
  void noticeClosesItselfAfterOneSecond() {
    QPointer<QNAlertView> notice = QNAlertView::alertWithTitle("TIP", "Saved", QNAlertTypeNotice);
    QAbstractAnimation *stay = notice->noticeStay();
    QVERIFY(stay);
    QCOMPARE(stay->state(), QAbstractAnimation::Running);
    QCOMPARE(stay->duration(), 1000);
    clock->advance(990);
    QCOMPARE(center().alerts().size(), 1);
    clock->advance(10);
    QVERIFY(center().alerts().isEmpty()); // closed at the end of its stay
    QVERIFY(notice);
    clock->advance(kFadeMs);
    QVERIFY(notice.isNull()); // faded out, taken off and deleted
    QVERIFY(!center().maskView());
  }

  // Each row gives the alert type, the button clicked and how often the action runs: Cancel runs
  // it never, OK runs it once.
  void buttonsRunTheActionAsClicked_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("clickOK");
    QTest::addColumn<int>("runs");
    QTest::newRow("confirm OK") << int(QNAlertTypeConfirm) << true << 1;
    QTest::newRow("confirm Cancel") << int(QNAlertTypeConfirm) << false << 0;
    QTest::newRow("message OK") << int(QNAlertTypeMessage) << true << 1;
  }
  void buttonsRunTheActionAsClicked() {
    QFETCH(int, type);
    QFETCH(bool, clickOK);
    QFETCH(int, runs);
    int ran = 0;
    QPointer<QNAlertView> alert = shown("Delete this page?", type, [&] { ++ran; });
    // The cancel button is asked for only on the confirm row, since a message alert has none.
    const QPointF target = sceneCentre(clickOK ? alert->confirmBtn() : alert->cancelBtn());
    window->input.click(target);
    window->input.click(target); // the alert is closing: a second click does nothing
    QCOMPARE(ran, runs);
    QVERIFY(center().alerts().isEmpty());
    // At 284 of 300 ms the alert still exists but is nearly transparent. The last 16 ms ends the
    // fade and deletes it, and with it the mask, since it was the only alert.
    clock->advance(kFadeMs - 16);
    QVERIFY(alert); // still fading
    QVERIFY(alert->opacity() > 0 && alert->opacity() < 0.1);
    clock->advance(16);
    QVERIFY(alert.isNull());
    QVERIFY(!center().maskView());
  }

  void alertWithDelegateShowsAMessage() {
    bool told = false;
    // The free function builds a message-type alert whose OK button runs the callback. The click
    // waits for the pop-in so that it lands on the settled button.
    QPointer<QNAlertView> alert = alertWithDelegate([&] { told = true; }, "TIP", "Sent");
    QCOMPARE(alert->type(), int(QNAlertTypeMessage));
    QVERIFY(!alert->cancelBtn());
    clock->advance(kPopMs);
    window->input.click(sceneCentre(alert->confirmBtn()));
    QVERIFY(told);
  }

  // A rect that counts presses covers the whole scene under the alert. While a confirm alert is
  // up, neither the mask nor the panel background lets a press through; after an unanimated
  // dismissal, the same point reaches the rect.
  void maskAndPanelSwallowTouches() {
    auto *button = new PressCounter(0, 0, 768, 1024);
    window->scene.addItem(button);
    QPointer<QNAlertView> alert = shown("Wait", QNAlertTypeConfirm);
    window->input.click({20, 20});   // on the mask
    window->input.click({384, 460}); // on the panel, beside its buttons
    QCOMPARE(button->presses, 0);
    QCOMPARE(center().alerts().size(), 1);
    // An unanimated dismissal removes the mask at once, so the next click needs no clock advance.
    center().dismissAlert(alert, false);
    window->input.click({20, 20});
    QCOMPARE(button->presses, 1);
  }

  // A waiting alert's spinner runs from the start. Dismissing it without animation empties the
  // list and removes the mask within the same call, leaving the object at most outside any scene
  // until deferred deletion.
  void dismissWithoutAnimationRemovesAtOnce() {
    QPointer<QNAlertView> waiting = QNAlertView::alertWithTitle("SAVING", "", QNAlertTypeWaiting);
    QVERIFY(waiting->indicator()->isAnimating());
    center().dismissAlert(waiting, false);
    QVERIFY(center().alerts().isEmpty());
    QVERIFY(!center().maskView());
    QVERIFY(!waiting || !waiting->scene());
    // Dismissing an alert that is already removed, even with animation, must neither fail nor
    // warn. The deferred deletes then destroy it.
    center().dismissAlert(waiting, true); // a second dismissal is harmless
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(waiting.isNull());
  }

  // Two alerts share one mask item that appears once in the scene, with the later alert stacked
  // higher. Identifiers look alerts up, and an unknown one gives null.
  void twoAlertsShareTheMaskUntilTheLastGoes() {
    QPointer<QNAlertView> first = QNAlertView::alertWithTitle("TIP", "one", QNAlertTypeWaiting);
    QPointer<QNAlertView> second = QNAlertView::alertWithTitle("TIP", "two", QNAlertTypeWaiting);
    second->setIdentifier("second");
    QCOMPARE(center().alertWithIdentifier("second"), second.data());
    QCOMPARE(center().alertWithIdentifier("none"), nullptr);
    QVERIFY(second->zValue() > first->zValue());
    QGraphicsObject *mask = center().maskView();
    QCOMPARE(window->scene.items().count(mask), 1);

    // While one alert is left, the mask keeps its full 0.3 opacity. It goes only after the last
    // alert has faded.
    first->dismissAnimated(true);
    clock->advance(kFadeMs);
    QVERIFY(first.isNull());
    QCOMPARE(center().maskView(), mask);
    QCOMPARE(mask->opacity(), 0.3);
    second->dismissAnimated(true);
    clock->advance(kFadeMs);
    QVERIFY(!center().maskView());
  }

  // The mask fades along with the last alert. Here the second alert appears 150 ms into that fade,
  // 300 more ms let the first finish, and 500 more let the second settle. The mask still at 0.3
  // then shows the fade was not left to run to its end.
  void alertShownWhileTheLastFadesKeepsTheMask() {
    QPointer<QNAlertView> first = QNAlertView::alertWithTitle("TIP", "one", QNAlertTypeWaiting);
    first->dismissAnimated(true);
    clock->advance(kFadeMs / 2);
    QVERIFY(center().maskView()->opacity() < 0.3); // the mask fades
    QPointer<QNAlertView> second = QNAlertView::alertWithTitle("TIP", "two", QNAlertTypeWaiting);
    clock->advance(kFadeMs);
    QVERIFY(first.isNull());
    // The second pops in for longer than the first's fade, so a fade left running has ended.
    clock->advance(kPopMs);
    QCOMPARE(second->scale(), 1.0);
    QVERIFY(center().maskView());
    QCOMPARE(center().maskView()->opacity(), 0.3);
    QCOMPARE(second->opacity(), 1.0);
  }

  // taskWithAlert shows a waiting alert titled by its first argument, runs the task on another
  // thread, and calls finish on this thread afterwards. Two semaphores hold the task until the
  // spinner has been checked: running says the task has started, and release lets it end.
  void taskRunsInTheBackgroundBehindASpinner() {
    QThread *taskThread = nullptr;
    QThread *finishThread = nullptr;
    QSemaphore running;
    QSemaphore release;
    QCOMPARE(center().alerts().size(), 0);
    QNAlertCenter::taskWithAlert(
        "SAVING",
        [&] {
          taskThread = QThread::currentThread();
          running.release();
          release.acquire(); // held until the spinner has been seen
        },
        [&] { finishThread = QThread::currentThread(); });
    // If a check returns early, the guard releases the task so that its thread is not left
    // blocked. The guard is dismissed once the test releases the task by hand.
    auto unblock = qScopeGuard([&] { release.release(); }); // also when a check fails
    QVERIFY(running.tryAcquire(1, 5000));
    QCOMPARE(center().alerts().size(), 1);
    QCOMPARE(center().alerts().first()->type(), int(QNAlertTypeWaiting));
    QCOMPARE(center().alerts().first()->title(), QString("SAVING"));
    // Processing events while the task is held shows that finish does not run before the task
    // returns.
    QCoreApplication::processEvents();
    QVERIFY(!finishThread);
    unblock.dismiss();
    release.release();
    // Finish arrives on this thread, so the QTRY macro spins the event loop until it has run.
    QTRY_VERIFY_WITH_TIMEOUT(finishThread, 2000);
    QVERIFY(taskThread && taskThread != QThread::currentThread());
    QCOMPARE(finishThread, QThread::currentThread());
    QVERIFY(center().alerts().isEmpty());
  }

  // With no scene, each alert logs its title and is neither listed nor masked, yet dismissing it
  // still leads to its deletion. taskWithAlert still runs both the task and finish.
  void withoutASceneNothingIsShown() {
    center().setScene(nullptr);
    QuillTest::expectLogLine("alert: show", "no scene to show in: TIP");
    QuillTest::expectLogLine("alert: show", "no scene to show in: SAVING");
    QPointer<QNAlertView> alert = QNAlertView::alertWithTitle("TIP", "lost", QNAlertTypeConfirm);
    QVERIFY(center().alerts().isEmpty());
    QVERIFY(!center().maskView());
    center().dismissAlert(alert, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alert.isNull());
    bool finished = false;
    QNAlertCenter::taskWithAlert(
        "SAVING", [] {}, [&] { finished = true; });
    QTRY_VERIFY_WITH_TIMEOUT(finished, 2000);
  }

  // Moving the centre to another scene takes existing alerts and the mask off the old one, leaving
  // only the page. The real scene is set back before the local scene goes out of scope.
  void alertsLeaveAnOldScene() {
    QPointer<QNAlertView> alert = QNAlertView::alertWithTitle("TIP", "x", QNAlertTypeWaiting);
    QGraphicsScene other(0, 0, 768, 1024);
    center().setScene(&other);
    QVERIFY(center().alerts().isEmpty());
    QVERIFY(!alert || !alert->scene());
    QVERIFY(window->scene.items().size() == 1); // only the page is left
    center().setScene(&window->scene);
  }
};

QUILL_TEST(QNAlertCenterTest)
#include "QNAlertCenterTest.moc"
