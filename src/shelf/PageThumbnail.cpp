#include "PageThumbnail.h"

#include "common/FolderPaths.h"
#include "pdf/PdfFile.h"
#include "store/NoteBook.h"
#include "store/NotePage.h"
#include "store/PdfBackground.h"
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

// The PDF page at the thumbnail's size, or null (the PDF's own log line says why).
QImage pdfPage(const QString &resourceFolder, const PdfBackground &pdf) {
  PdfFile file;
  const QString path = StoreFiles::pathInFolder(resourceFolder, pdf.fileName);
  if (path.isEmpty() || !file.open(path, nullptr))
    return {};
  return file.render(pdf.pageIndex, PageThumbnail::kSize / kFifth, kScale * kFifth);
}

// The page's own background as its page file names it (a path trusted only
// inside the resource folder, else a name in it: a picture or a PDF page),
// else the notebook's. A page without a file, or whose file names no
// background, has the one the notebook lists for it. Widget records are not
// looked at.
QImage background(const PageThumbnail::PageFiles &files) {
  QString stored;
  QString name = files.listedBackgroundName;
  QFile file(files.pagePath);
  if (file.open(QIODevice::ReadOnly)) {
    const QJsonObject page = QJsonDocument::fromJson(file.readAll()).object();
    stored = QDir::cleanPath(page.value(QStringLiteral("background")).toString());
    const QString ownName = page.value(QStringLiteral("backgroundName")).toString();
    if (!stored.isEmpty() || !ownName.isEmpty())
      name = ownName;
  }
  const QString prefix = files.resourceFolder + QLatin1Char('/');
  if (stored.startsWith(prefix) && isPlainFileName(stored.mid(prefix.size()))) {
    if (QImage picture = readIfThere(stored); !picture.isNull())
      return picture;
  }
  if (const std::optional<PdfBackground> pdf = PdfBackground::fromBackgroundName(name)) {
    if (QImage picture = pdfPage(files.resourceFolder, *pdf); !picture.isNull())
      return picture;
  } else if (QImage picture = readIfThere(StoreFiles::pathInFolder(files.resourceFolder, name));
             !picture.isNull()) {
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
  files.listedBackgroundName = book.pageBackgroundName(identifier);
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
