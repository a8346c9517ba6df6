// What the insert menu puts on a page and the picker it opens from.
// video_widget_open/1: a stored page holding one video widget (a clip made by
// GStreamer's test source), from the page file to its first frame, beside
// /0, the same page without it; the player is made after that frame, and the
// time it then takes is the player_ms counter. Each open starts from the
// notebook's other page, without widgets: leaving for it (the player let go)
// is the leave_ms counter. picker_open/N: the
// picture picker opened on a folder of N pictures, from its making to its first frame with the grid
// listed (thumbnails arrive on the thread pool afterwards).
#include "BenchHome.h"
#include "VideoClip.h"
#include "common/FolderPaths.h"
#include "editor/AddVideoController.h"
#include "editor/NotePageView.h"
#include "editor/VideoWidget.h"
#include "media/ImagePickerController.h"
#include "media/PictureLibraryView.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QSettings>
#include <benchmark/benchmark.h>

namespace {
void renderFrame(QGraphicsScene &scene, QImage &frame) {
  QPainter painter(&frame);
  scene.render(&painter, QRectF(0, 0, 768, 1024), QRectF(0, 0, 768, 1024));
}

bool runUntil(const std::function<bool()> &done) {
  const QDeadlineTimer deadline(20000);
  while (!done() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

// The notebook's page stored holding videos video widgets, and a second page
// without any.
struct StoredPage : BenchHome {
  bool made = false;
  QString blank;

  explicit StoredPage(int videos) {
    auto second = book->pageWithIdentifer(book->newPageIdentifier());
    blank = second->identifier();
    book->addPage(*second);
    NotePageView view;
    view.setNotePage(page());
    const QString clip = home.filePath(QStringLiteral("clip.mp4"));
    if (!VideoClip::make(clip, 50, QSize(640, 480)))
      return;
    for (int i = 0; i < videos; ++i) {
      auto *widget = new VideoWidget(AddVideoController::kFrame);
      widget->setPlayerContentURL(QUrl::fromLocalFile(clip));
      view.addWidget(widget, false);
    }
    view.setPageEdited(true);
    made = view.savePageData();
  }
};

void video_widget_open(benchmark::State &state) {
  const int videos = int(state.range(0));
  StoredPage stored(videos);
  if (!stored.made) {
    state.SkipWithError("could not make the page");
    return;
  }
  QGraphicsScene scene(0, 0, 768, 1024);
  auto *view = new NotePageView();
  scene.addItem(view);
  QImage frame(768 * 2, 1024 * 2, QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2);
  double playerTotal = 0;
  double posterTotal = 0;
  double leaveTotal = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    view->setNotePage(stored.page());
    frame.fill(Qt::white);
    renderFrame(scene, frame);
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    if (int(view->widgets().size()) != videos) {
      state.SkipWithError("the page did not load its videos");
      break;
    }
    // After the frame: the player, made once the widget has shown, and the first frame shown
    // while stopped, read on a worker (awaited, so that no read runs into the next open).
    timer.restart();
    auto *video = videos ? qobject_cast<VideoWidget *>(view->widgets().first()) : nullptr;
    if (video && !runUntil([video] { return video->player() != nullptr; })) {
      state.SkipWithError("no player was made");
      break;
    }
    playerTotal += timer.nsecsElapsed() / 1e6;
    if (video && !runUntil([video] { return !video->posterView()->pixmap().isNull(); })) {
      state.SkipWithError("no first frame was read");
      break;
    }
    posterTotal += timer.nsecsElapsed() / 1e6;
    timer.restart();
    view->setNotePage(stored.book->pageWithIdentifer(stored.blank));
    leaveTotal += timer.nsecsElapsed() / 1e6;
  }
  state.counters["player_ms"] = benchmark::Counter(playerTotal / state.iterations());
  state.counters["poster_ms"] = benchmark::Counter(posterTotal / state.iterations());
  state.counters["leave_ms"] = benchmark::Counter(leaveTotal / state.iterations());
  NoteBookManager::sharedNoteBookManager().setEditingNote(nullptr);
}
BENCHMARK(video_widget_open)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void picker_open(benchmark::State &state) {
  const int count = int(state.range(0));
  QTemporaryDir home;
  setHomeFolder(home.path());
  const QString folder = home.filePath(QStringLiteral("Pictures"));
  QDir().mkpath(folder);
  QImage picture(640, 480, QImage::Format_RGB32);
  for (int i = 0; i < count; ++i) {
    picture.fill(QColor::fromHsv(i * 7 % 360, 160, 220));
    if (!picture.save(QStringLiteral("%1/photo-%2.jpg").arg(folder).arg(i), "JPG", 80)) {
      state.SkipWithError("could not write the pictures");
      return;
    }
  }
  QSettings defaults(libraryPathWithName(QStringLiteral("Preferences/Quill.ini")),
                     QSettings::IniFormat);
  defaults.setValue(QStringLiteral("picturesFolder"), folder);
  defaults.sync();
  QGraphicsScene scene(0, 0, 768, 1024);
  QImage frame(768 * 2, 1024 * 2, QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2);
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    auto *picker = new ImagePickerController;
    scene.addItem(picker);
    PictureLibraryView *grid = picker->libraryView();
    // The grid keeps the newest kMaxPictures.
    const int shown = std::min(count, PictureLibraryView::kMaxPictures);
    const bool listed = runUntil([grid, shown] { return grid->paths().size() == shown; });
    frame.fill(Qt::white);
    renderFrame(scene, frame);
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    // Letting go waits for the thumbnails under way: outside the timing.
    delete picker;
    if (!listed) {
      state.SkipWithError("the folder was not listed");
      break;
    }
  }
}
BENCHMARK(picker_open)->Arg(5)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
