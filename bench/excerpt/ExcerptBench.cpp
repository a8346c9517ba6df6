/*
 * Times two editor paths on a real scene and view: a tap on the excerpt button until the drawer
 * settles with its browser page loaded, and a picture clip until its photo rests on the page.
 * EditorWindow builds the scene, view, navigation root and editor, and sends taps as mouse events.
 * runUntil pumps the event loop until a condition holds. drawer_open also tracks the longest
 * main-thread stall with a 1 ms timer. clip_to_page steps animations by hand and undoes each clip
 * so every round starts on the same page.
 */
#include "BenchHome.h"
#include "ManualAnimationDriver.h"
#include "PageServer.h"

#include "common/ExcerptNotifications.h"
#include "common/NotificationCenter.h"
#include "common/QNAlertCenter.h"
#include "common/QNButton.h"
#include "editor/EditorBar.h"
#include "editor/ExcerptRoute.h"
#include "editor/NotePageController.h"
#include "editor/NotePageView.h"
#include "excerpt/QNDrawerViewController.h"
#include "excerpt/QNWebView.h"
#include "excerpt/QNWebViewController.h"
#include "shell/BaseViewController.h"
#include "shell/QNNavigationController.h"
#include "sketch/UndoManager.h"
#include "store/NoteBook.h"
#include "store/NotePage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {
// The editor open on the bench home's page in a shown 768 by 1024 window.
struct EditorWindow {
  // The alert center gets this scene before the editor opens. finishTransition ends the page jump
  // straight away, so the editor is in place before any tap.
  explicit EditorWindow(const BenchHome &home) {
    window.setFixedSize(768, 1024);
    window.setFrameShape(QFrame::NoFrame);
    window.show();
    navigation = new QNNavigationController(new BaseViewController);
    navigation->setGeometry(0, 0, 768, 1024);
    scene.addItem(navigation);
    QNAlertCenter::sharedQNAlertCenter().setScene(&scene);
    editor = new NotePageController;
    navigation->pageJump(editor,
                         QVariantMap{{QStringLiteral("notebook"), QVariant::fromValue(home.book)},
                                     {QStringLiteral("notePageIndex"), 0}});
    navigation->finishTransition();
    editor->pageView()->setReadOnly(false);
  }
  // The shared alert center is detached first because the scene member is destroyed after this
  // body runs.
  ~EditorWindow() {
    QNAlertCenter::sharedQNAlertCenter().setScene(nullptr);
    delete navigation;
  }
  // Sends a press and then a release at the centre of the item's scene rectangle. The press
  // carries LeftButton in its button state and the release carries none, as after a real click.
  void tap(const QGraphicsItem *item) {
    const QPoint at = window.mapFromScene(item->sceneBoundingRect().center());
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, window.viewport()->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
      QApplication::sendEvent(window.viewport(), &event);
    }
  }

  // The scene is declared before the window because the window's initialiser takes its address.
  QGraphicsScene scene{0, 0, 768, 1024};
  QGraphicsView window{&scene};
  QNNavigationController *navigation = nullptr;
  NotePageController *editor = nullptr;
};

// Events are processed in 5 ms slices, and 60 s bounds the wait so a page that never loads ends
// the round instead of hanging.
void runUntil(const std::function<bool()> &done) {
  QElapsedTimer limit;
  limit.start();
  while (!done() && limit.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
} // namespace

// A tap on the excerpt button of a newly opened editor to the drawer's first settled frame with
// the browser card showing its loaded page (served on 127.0.0.1). The main thread's longest stall
// is the longest gap between the beats of a 1 ms timer meanwhile.
static void drawer_open(benchmark::State &state) {
  PageServer server;
  server.serve("/page.html", "text/html",
               "<html><head><title>Bench</title></head><body><p>A page to clip from.</p>"
               "</body></html>");
  QNWebViewController::setStartPage(server.address("/page.html"));
  BenchHome home;
  QElapsedTimer clock;
  clock.start();
  qint64 lastBeat = 0, longestStall = 0;
  bool opening = false;
  QTimer beat;
  beat.setInterval(1);
  QObject::connect(&beat, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    // Gaps count only while a round is timed, so the untimed building of the editor never shows as
    // a stall.
    if (opening)
      longestStall = std::max(longestStall, now - lastBeat);
    lastBeat = now;
  });
  beat.start();
  for (auto _ : state) {
    EditorWindow shown(home);
    // Setup events are flushed first. lastBeat is then reset so the first gap measured starts with
    // the timing.
    QCoreApplication::processEvents();
    lastBeat = clock.nsecsElapsed();
    opening = true;
    const qint64 start = clock.nsecsElapsed();
    shown.tap(shown.editor->item(EditorBar::kExcerptTag));
    QNDrawerViewController *drawer = shown.editor->excerptRoute()->drawer();
    bool settled = false, loaded = false;
    QObject::connect(drawer, &QNDrawerViewController::settled, [&] { settled = true; });
    auto *browser = static_cast<QNWebViewController *>(drawer->frontViewController());
    QObject::connect(browser->webView(), &QNWebView::loadFinished, [&] { loaded = true; });
    runUntil([&] { return settled && loaded; });
    // A synchronous repaint puts the drawing of the settled frame inside the timed span.
    shown.window.viewport()->repaint();
    state.SetIterationTime((clock.nsecsElapsed() - start) / 1e9);
    opening = false;
  }
  // The counter is in milliseconds, so a 12,500,000 ns stall reads as 12.5.
  state.counters["longest_stall_ms"] = benchmark::Counter(longestStall / 1e6);
}
// Manual time counts each round's span from the tap to the painted frame, over five rounds.
BENCHMARK(drawer_open)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// From a picture clip's notification to the photo resting on the page and drawn there, with
// the 0.8 s flight itself left out (animation time is stepped, not waited for).
static void clip_to_page(benchmark::State &state) {
  ManualAnimationDriver animations;
  // An empty start page keeps the browser from loading anything while clips are timed.
  QNWebViewController::setStartPage(QUrl());
  BenchHome home;
  EditorWindow shown(home);
  QImage picture(800, 600, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  const QVariantMap clip{{kExcerptImageKey, QVariant::fromValue(picture)},
                         {kExcerptFrameInWindowKey, QRectF(200, 300, 400, 300)}};
  QElapsedTimer clock;
  clock.start();
  for (auto _ : state) {
    const qint64 start = clock.nsecsElapsed();
    NotificationCenter::defaultCenter().postNotification(kWebviewExtractImageNotification, nullptr,
                                                         clip);
    // Stepping by the whole flight time carries the photo to its resting place without waiting in
    // real time.
    animations.step(ExcerptRoute::kFlightMs);
    shown.window.viewport()->repaint();
    state.SetIterationTime((clock.nsecsElapsed() - start) / 1e9);
    // The undo runs after the time is recorded and removes the photo, so every round starts on the
    // same page.
    shown.editor->pageView()->undoManager()->undo();
  }
}
BENCHMARK(clip_to_page)->UseManualTime()->Unit(benchmark::kMillisecond);
