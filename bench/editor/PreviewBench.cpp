// Moving between the pages of a notebook of 2 or 200 pages, each with a
// stored thumbnail: opening the page preview to its first frame, opening the
// notebook from a tap on its cover to the editor's first frame, and one move
// of the page strip's knob to the frame with the bubble updated. Opening
// should cost the same for 200 pages as for 2: only the visible tiles are
// made, and thumbnails are read off the main thread after the first frame.
#include "common/FolderPaths.h"
#include "common/QNAlertCenter.h"
#include "editor/NotePageController.h"
#include "shelf/MyNotesViewController.h"
#include "shelf/PagePreviewController.h"
#include "shelf/QNBookCoverView.h"
#include "shelf/QNBookShelfView.h"
#include "shelf/SlideBar.h"
#include "shelf/SlideNavigationControl.h"
#include "shell/QNNavigationController.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QThreadPool>
#include <benchmark/benchmark.h>
#include <functional>

namespace {
// A home folder whose one notebook has `pages` pages, each with a thumbnail
// of its own colour as the editor stores it, open at its last page.
struct SampleNotebook {
  QTemporaryDir home;
  std::shared_ptr<NoteBook> book;

  explicit SampleNotebook(int pages) {
    setHomeFolder(home.path());
    setResourceFolder(QUILL_RESOURCE_DIR);
    QDir().mkpath(temporaryPathWithName(QString()));
    NoteBookManager &manager = NoteBookManager::sharedNoteBookManager();
    manager.initData();
    book = std::make_shared<NoteBook>(manager.newNoteBookIdentifier());
    book->setName(QStringLiteral("Sample"));
    manager.addNoteBook(book);
    QImage thumb(302, 380, QImage::Format_RGB32);
    for (int i = 0; i < pages; ++i) {
      NotePage page(book.get(), book->newPageIdentifier());
      book->addPage(page);
      thumb.fill(QColor::fromHsv((i * 47) % 360, 200, 220));
      page.setPageThumb(thumb);
    }
    book->setCurrentPage(pages - 1);
    manager.doSave();
  }
};

// The app's window: a shown view of the scene with the navigation controller.
struct Window {
  QGraphicsScene scene{0, 0, 768, 1024};
  QGraphicsView view{&scene};
  QNNavigationController *navigation;

  explicit Window(BaseViewController *root) : navigation(new QNNavigationController(root)) {
    view.setFixedSize(768, 1024);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.show();
    navigation->setGeometry(0, 0, 768, 1024);
    scene.addItem(navigation);
    QNAlertCenter::sharedQNAlertCenter().setScene(&scene);
    navigation->viewWillAppear(false);
  }
  ~Window() {
    QNAlertCenter::sharedQNAlertCenter().setScene(nullptr);
    settle();
  }
  void frame() { view.viewport()->repaint(); }
  void send(QEvent::Type type, const QPointF &scenePoint) {
    const QPointF at = view.mapFromScene(scenePoint);
    QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
  }
  void tap(const QPointF &scenePoint) {
    send(QEvent::MouseButtonPress, scenePoint);
    send(QEvent::MouseButtonRelease, scenePoint);
  }
  // Every thumbnail read to its end and handed over.
  static void settle() {
    for (int round = 0; round < 3; ++round) {
      QThreadPool::globalInstance()->waitForDone();
      QCoreApplication::processEvents();
    }
  }
};

NotePageController *openEditor(Window &window, const SampleNotebook &sample) {
  auto *editor = new NotePageController;
  window.navigation->pageJump(
      editor, QVariantMap{{QStringLiteral("notebook"), QVariant::fromValue(sample.book)},
                          {QStringLiteral("notePageIndex"), sample.book->currentPage()}});
  window.navigation->finishTransition();
  return editor;
}

// From the jump to the preview (as the list button makes it on a saved page)
// to its first frame.
void preview_open(benchmark::State &state) {
  const SampleNotebook sample(int(state.range(0)));
  Window window(new BaseViewController);
  openEditor(window, sample);
  window.frame();
  for (auto _ : state) {
    window.navigation->pageJump(
        new PagePreviewController,
        QVariantMap{{QStringLiteral("notebook"), QVariant::fromValue(sample.book)}});
    window.navigation->finishTransition();
    window.frame();
    state.PauseTiming();
    if (!qobject_cast<PagePreviewController *>(window.navigation->currentController()))
      state.SkipWithError("the preview did not open");
    Window::settle();
    window.navigation->pageBack();
    window.navigation->finishTransition();
    Window::settle();
    state.ResumeTiming();
  }
}
BENCHMARK(preview_open)->Arg(2)->Arg(200)->Unit(benchmark::kMillisecond);

// From a tap on the notebook's cover on the shelf to the editor's first frame.
void notebook_open(benchmark::State &state) {
  const SampleNotebook sample(int(state.range(0)));
  NotePageController::registerScreen();
  auto *shelf = new MyNotesViewController;
  Window window(shelf);
  window.frame();
  for (auto _ : state) {
    QNBookCoverView *cover = shelf->bookShelf()->coverAtIndex(0);
    if (!cover) {
      state.SkipWithError("no cover on the shelf");
      break;
    }
    window.tap(cover->sceneBoundingRect().center());
    window.navigation->finishTransition();
    window.frame();
    state.PauseTiming();
    if (!qobject_cast<NotePageController *>(window.navigation->currentController()))
      state.SkipWithError("the editor did not open");
    Window::settle();
    window.navigation->pageBack();
    window.navigation->finishTransition();
    window.frame();
    Window::settle();
    state.ResumeTiming();
  }
}
BENCHMARK(notebook_open)->Arg(2)->Arg(200)->Unit(benchmark::kMillisecond);

// One move of the knob onto the next page, to the frame with the bubble
// showing that page; the thumbnails were read once before.
void strip_scrub(benchmark::State &state) {
  const int pages = int(state.range(0));
  const SampleNotebook sample(pages);
  sample.book->setCurrentPage(0);
  Window window(new BaseViewController);
  NotePageController *editor = openEditor(window, sample);
  SlideNavigationControl *strip = editor->sliderNavigation();
  const qreal step = (strip->size().height() - SlideBar::kSize.height()) / pages;
  const QPointF start = strip->slideBar()->sceneBoundingRect().center();
  window.frame();
  window.send(QEvent::MouseButtonPress, start);
  // Down and back up once, so the thumbnails are held.
  for (int i = 1; i < pages; ++i) {
    window.send(QEvent::MouseMove, start + QPointF(0, i * step + 0.5));
    Window::settle();
  }
  window.send(QEvent::MouseMove, start);
  int page = 0;
  int direction = 1;
  for (auto _ : state) {
    if (page + direction < 0 || page + direction >= pages)
      direction = -direction;
    page += direction;
    window.send(QEvent::MouseMove, start + QPointF(0, page * step + 0.5));
    window.frame();
    if (strip->currentIndex() != page)
      state.SkipWithError("the knob missed its page");
  }
  window.send(QEvent::MouseButtonRelease, start + QPointF(0, page * step + 0.5));
}
BENCHMARK(strip_scrub)->Arg(200)->Unit(benchmark::kMillisecond);
} // namespace
