// One frame of a pinch on a large picture: the zoomable view moves to the next zoom and the
// whole 768 x 1024 point window is drawn, as the screen redraws for each touch sample. The
// picture comes as a decoder gives it: opaque (a JPEG) or with alpha, not premultiplied (a PNG).
#include "common/ZoomableImageView.h"

#include <QGraphicsScene>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {
QImage samplePicture(QImage::Format format) {
  QImage image(4000, 3000, format);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, 4000, 3000);
  gradient.setColorAt(0, Qt::darkBlue);
  gradient.setColorAt(1, Qt::yellow);
  painter.fillRect(image.rect(), gradient);
  return image;
}
} // namespace

// Argument: 0 an opaque picture, 1 one with alpha.
static void zoom_frame(benchmark::State &state) {
  const QImage picture =
      samplePicture(state.range(0) ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  QGraphicsScene scene(0, 0, 768, 1024);
  auto *view = new ZoomableImageView({768, 1024});
  scene.addItem(view);
  view->setImage(picture);
  QImage frame(768, 1024, QImage::Format_ARGB32_Premultiplied);
  int step = 0;
  for (auto _ : state) {
    // Zooms between the fit and twice the fit about the middle, as fingers spreading.
    const qreal zoom = 1 + (step++ % 20) / 20.0;
    view->restoreCenterPoint({384, 512}, zoom);
    QPainter painter(&frame);
    scene.render(&painter);
    painter.end();
    benchmark::DoNotOptimize(frame.constBits());
  }
}
BENCHMARK(zoom_frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
