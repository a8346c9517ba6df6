// A remote picture already in the memory cache shown by a new view, beside drawing the same
// picture straight from a QPixmap: the gap is what the cache and the view cost.
#include "common/FolderPaths.h"
#include "common/ImageCacheManager.h"
#include "common/ImageLoadView.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// A 400 x 300 photograph-sized picture with no flat areas, shown in a 100 x 100 cell.
QImage samplePicture() {
  QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, 400, 300);
  gradient.setColorAt(0, Qt::darkBlue);
  gradient.setColorAt(1, Qt::yellow);
  painter.fillRect(image.rect(), gradient);
  return image;
}
constexpr QSizeF kCell(100, 100);
} // namespace

static void image_cache_hit(benchmark::State &state) {
  QTemporaryDir home;
  setHomeFolder(home.path());
  ImageCacheManager manager;
  const QString url = QStringLiteral("http://127.0.0.1/avatar.png");
  manager.saveImage(samplePicture(), url);
  QImage canvas(kCell.toSize(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    ImageLoadView view(kCell, nullptr, &manager);
    view.setImageUrl(url);
    QPainter painter(&canvas);
    view.paint(&painter, nullptr, nullptr);
  }
  if (!manager.isImageInMemoryCacheWithUrl(url))
    state.SkipWithError("the picture was not in memory");
}
BENCHMARK(image_cache_hit)->Unit(benchmark::kMicrosecond);

static void plain_pixmap_draw(benchmark::State &state) {
  const QPixmap pixmap = QPixmap::fromImage(samplePicture());
  QImage canvas(kCell.toSize(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(0, 12.5, 100, 75), pixmap, pixmap.rect());
  }
}
BENCHMARK(plain_pixmap_draw)->Unit(benchmark::kMicrosecond);
