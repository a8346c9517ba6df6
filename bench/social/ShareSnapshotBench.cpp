// The picture of a page for sharing, as a share entry takes it: the snapshot
// of the editor's page view (the notebook's paper and a page of handwriting in
// the sketch layer) at scale 2 on white, then its JPEG at quality 80 (the mail's; the
// encode runs on a worker in the app), beside the bare JPEG encode of the same
// picture. The gap is what the snapshot costs on the main thread.
#include "BenchHome.h"
#include "common/ViewHelpers.h"
#include "editor/NotePageView.h"
#include "editor/NotePageViewDelegate.h"
#include "sketch/SketchView.h"
#include "social/SharePicture.h"

#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>

namespace {
struct NoTool : NotePageViewDelegate {
  NoteBookTool *activeTool() override { return nullptr; }
};

// 28 lines of handwriting-like strokes, on the sketch layer's scale-2 raster.
QImage handwriting(const QSizeF &page) {
  QImage ink((page * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
  ink.fill(Qt::transparent);
  QPainter painter(&ink);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(2, 2);
  painter.setPen(QPen(QColor(30, 30, 80), 2.5));
  for (int line = 0; line < 28; ++line) {
    QPainterPath stroke(QPointF(50, 56 + line * 32));
    for (int x = 50; x < 700; x += 12)
      stroke.quadTo(x + 4, 44 + line * 32 + (x * 7 % 13), x + 12, 56 + line * 32);
    painter.drawPath(stroke);
  }
  return ink;
}

// The page view of a new notebook's page with handwriting on it.
struct WrittenPage : BenchHome {
  NoTool delegate;
  NotePageView view;
  WrittenPage() {
    view.setPageDelegate(&delegate);
    view.setNotePage(page());
    view.sketchView()->setContentImage(handwriting(view.boundingRect().size()));
  }
};
} // namespace

static void share_snapshot(benchmark::State &state) {
  WrittenPage page;
  for (auto _ : state)
    benchmark::DoNotOptimize(SharePicture::jpeg(imageFromView(&page.view, Qt::white), 80));
}
BENCHMARK(share_snapshot)->Unit(benchmark::kMillisecond);

static void share_snapshot_bare_encode(benchmark::State &state) {
  WrittenPage page;
  const QImage picture = imageFromView(&page.view, Qt::white);
  for (auto _ : state)
    benchmark::DoNotOptimize(SharePicture::jpeg(picture, 80));
}
BENCHMARK(share_snapshot_bare_encode)->Unit(benchmark::kMillisecond);
