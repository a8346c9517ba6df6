// The picture of a page for sharing: the snapshot of the page item at scale 2
// and its JPEG at quality 80, beside the bare JPEG encode of the same picture.
// The gap is what the snapshot costs on the main thread; the encode runs on a
// worker in the app.
#include "common/ViewHelpers.h"
#include "social/SharePicture.h"

#include <QGraphicsPixmapItem>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <benchmark/benchmark.h>

namespace {
// A 768 by 1024 point page of ruled lines and handwriting-like strokes.
QPixmap pagePicture() {
  QPixmap page(768, 1024);
  page.fill(QColor(250, 248, 240));
  QPainter painter(&page);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(180, 200, 230), 1));
  for (int y = 60; y < 1024; y += 32)
    painter.drawLine(40, y, 728, y);
  painter.setPen(QPen(QColor(30, 30, 80), 2.5));
  for (int line = 0; line < 28; ++line) {
    QPainterPath stroke(QPointF(50, 56 + line * 32));
    for (int x = 50; x < 700; x += 12)
      stroke.quadTo(x + 4, 44 + line * 32 + (x * 7 % 13), x + 12, 56 + line * 32);
    painter.drawPath(stroke);
  }
  return page;
}
} // namespace

static void share_snapshot(benchmark::State &state) {
  QGraphicsPixmapItem page(pagePicture());
  for (auto _ : state)
    benchmark::DoNotOptimize(SharePicture::jpeg(imageFromView(&page), 80));
}
BENCHMARK(share_snapshot)->Unit(benchmark::kMillisecond);

static void share_snapshot_bare_encode(benchmark::State &state) {
  QGraphicsPixmapItem page(pagePicture());
  const QImage picture = imageFromView(&page);
  for (auto _ : state)
    benchmark::DoNotOptimize(SharePicture::jpeg(picture, 80));
}
BENCHMARK(share_snapshot_bare_encode)->Unit(benchmark::kMillisecond);
