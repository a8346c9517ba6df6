#include "PageThumbnail.h"

#include "common/FolderPaths.h"
#include "store/NoteBook.h"
#include "store/NotePage.h"
#include "store/StoreFiles.h"
#include "store/StoredPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

namespace {
constexpr qreal kScale = 2;
constexpr qreal kFifth = 0.2;

// A page never saved has no files: not worth a log line.
QImage readIfThere(const QString &path, const QSizeF &points = {}) {
  if (path.isEmpty() || !QFileInfo::exists(path))
    return {};
  return points.isEmpty() ? StoredPicture::read(path) : StoredPicture::read(path, points);
}

// The page's own background as its page file names it (a path trusted only
// inside the resource folder, else a name in it), else the notebook's. Widget
// records are not looked at.
QImage background(const PageThumbnail::PageFiles &files) {
  QFile file(files.pagePath);
  if (file.open(QIODevice::ReadOnly)) {
    const QJsonObject page = QJsonDocument::fromJson(file.readAll()).object();
    const QString stored = QDir::cleanPath(page.value(QStringLiteral("background")).toString());
    const QString prefix = files.resourceFolder + QLatin1Char('/');
    if (stored.startsWith(prefix) && isPlainFileName(stored.mid(prefix.size()))) {
      if (QImage picture = readIfThere(stored); !picture.isNull())
        return picture;
    }
    const QString named = StoreFiles::pathInFolder(
        files.resourceFolder, page.value(QStringLiteral("backgroundName")).toString());
    if (QImage picture = readIfThere(named); !picture.isNull())
      return picture;
  }
  return readIfThere(files.notebookBackground);
}
} // namespace

PageThumbnail::PageFiles PageThumbnail::filesOf(const NoteBook &book, const QString &identifier,
                                                int index) {
  if (!isPlainFileName(identifier))
    return {};
  PageFiles files;
  files.resourceFolder = book.resourcePath();
  if (files.resourceFolder.isEmpty())
    return {};
  files.pagePath = StoreFiles::pathInFolder(book.homePath(), identifier + QLatin1String(".json"));
  files.sketchPath =
      StoreFiles::pathInFolder(files.resourceFolder, QLatin1String("sketchImage_") + identifier);
  files.thumbPath = NotePage::thumbImagePath(book, identifier);
  files.notebookBackground = book.backgroundForPage(std::max(0, index));
  return files;
}

QImage PageThumbnail::drawFromFiles(const PageFiles &files) {
  QImage thumb((kSize * kScale).toSize(), QImage::Format_ARGB32_Premultiplied);
  thumb.fill(Qt::white);
  QPainter painter(&thumb);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.scale(kScale * kFifth, kScale * kFifth);
  const QImage paper = background(files);
  if (!paper.isNull())
    painter.drawImage(QRectF(QPointF(), kSize / kFifth), paper);
  const QImage sketch = readIfThere(files.sketchPath, NotePage::sketchLayerSize);
  if (!sketch.isNull())
    painter.drawImage(QRectF(QPointF(), NotePage::sketchLayerSize), sketch);
  painter.end();
  thumb.setDevicePixelRatio(kScale);
  return thumb;
}
