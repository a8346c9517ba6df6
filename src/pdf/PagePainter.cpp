/*
 * Draws one note page onto a QPainter in page points, in this order: white, then the PDF page or
 * tiled picture behind it, then photos and text boxes in the page's widget order, then the
 * handwriting on top. Everything after the background is clipped to the layer. PDF files and
 * background pictures are cached in the painter by path, so one PagePainter drawing many pages of
 * a notebook opens or decodes each of them once.
 */
#include "PagePainter.h"

#include "InkLayer.h"
#include "PdfFile.h"
#include "store/NoteBook.h"
#include "store/NotePage.h"
#include "store/PhotoWidgetData.h"
#include "store/StoreFiles.h"
#include "store/StoredPicture.h"
#include "store/StyledText.h"
#include "store/StyledTextDocument.h"
#include "store/TextWidgetData.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTextDocument>
#include <QtMath>
#include <cmath>

namespace {
// The text box's document starts this far below the box's top.
constexpr qreal kTextTop = 15;
constexpr qreal kTextMargin = 4;
// The point size used when a box stores no font of its own.
constexpr qreal kDefaultPointSize = 18;

// Repeats the tile from the top left until the page is covered, with the last row and column
// running past the right and bottom edges. A tile of empty size draws nothing.
void paintTiled(QPainter &painter, const QImage &tile) {
  // Works in points, so a 100-pixel tile with a device pixel ratio of 2 covers 50 points.
  const QSizeF size = tile.deviceIndependentSize();
  if (size.isEmpty())
    return;
  for (qreal y = 0; y < PagePainter::pageSize.height(); y += size.height()) {
    for (qreal x = 0; x < PagePainter::pageSize.width(); x += size.width())
      painter.drawImage(QRectF(QPointF(x, y), size), tile);
  }
}

void paintPhoto(QPainter &painter, const PhotoWidgetData &photo, const QString &folder) {
  const QImage picture = StoredPicture::read(StoreFiles::pathInFolder(folder, photo.photoName()));
  const QRectF frame = photo.frame();
  if (picture.isNull() || frame.isEmpty())
    return;
  painter.save();
  // Rotates about the frame's centre by drawing the image centred on the origin after moving
  // there. The stored angle is in radians.
  painter.translate(frame.center());
  painter.rotate(qRadiansToDegrees(photo.rotate()));
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(-frame.width() / 2, -frame.height() / 2, frame.width(), frame.height()),
                    picture);
  painter.restore();
}

void paintText(QPainter &painter, const TextWidgetData &box, const QString &folder) {
  const QRectF frame = box.frame();
  QFont font = QGuiApplication::font();
  font.setPointSizeF(kDefaultPointSize);
  // The box's font and colour apply only when the box stores those attributes; otherwise the
  // 18-point application font and black are used.
  if (!box.stringAttribute(QStringLiteral("font")).isEmpty())
    font = box.font();
  const QColor color = box.stringAttribute(QStringLiteral("textColor")).isEmpty()
                           ? QColor(Qt::black)
                           : box.textColor();
  StyledText styled;
  if (const QString file = StoreFiles::pathInFolder(folder, box.styledTextFileName());
      !file.isEmpty() && QFileInfo::exists(file))
    styled = StyledText::read(file);
  // Falls back to the plain text in one style when there is no styled file or the file holds no
  // runs.
  if (styled.runs.isEmpty())
    styled = StyledTextDocument::plainStyledText(box.text(), font, color);
  QTextDocument document;
  document.setDocumentMargin(kTextMargin);
  document.setDefaultFont(StyledTextDocument::documentFont(font));
  StyledTextDocument::setStyledText(document, styled);
  // The document wraps at the frame's width, and drawContents gets no clip rectangle, so the whole
  // document is drawn.
  document.setTextWidth(frame.width());
  painter.save();
  painter.translate(frame.left(), frame.top() + kTextTop);
  document.drawContents(&painter);
  painter.restore();
}
} // namespace

PagePainter::PagePainter() = default;

PagePainter::~PagePainter() = default;

PdfFile *PagePainter::pdfFile(const QString &path) {
  // The map entry is made on the first request. A file that fails to open is reset to null, so it
  // is tried again on the next request.
  std::shared_ptr<PdfFile> &file = pdfFiles[path];
  if (!file) {
    file = std::make_shared<PdfFile>();
    if (!file->open(path, nullptr))
      file.reset();
  }
  return file.get();
}

void PagePainter::paintBackground(QPainter &painter, NotePage &page, qreal scale) {
  if (const std::optional<PdfBackground> pdf = page.pdfBackground()) {
    const QString path = StoreFiles::pathInFolder(page.book()->resourcePath(), pdf->fileName);
    // An empty path or a PDF that fails to open leaves no background picture, since the PDF case
    // returns either way.
    if (PdfFile *file = path.isEmpty() ? nullptr : pdfFile(path))
      painter.drawImage(QRectF(QPointF(0, 0), pageSize),
                        file->render(pdf->pageIndex, pageSize, scale));
    return;
  }
  // Pages of a notebook mostly share one background picture: it is decoded once.
  const QString path = page.backgroundPicturePath();
  // Whatever the read returns is cached, even a null picture, which paintTiled then skips.
  if (!backgrounds.contains(path))
    backgrounds.insert(path, StoredPicture::read(path));
  paintTiled(painter, backgrounds.value(path));
}

void PagePainter::paint(QPainter &painter, NotePage &page, qreal scale) {
  // Decodes the sketch on the calling thread. The PDF export instead passes a layer already
  // decoded on the pool.
  paint(painter, page, scale, InkLayer::fromSketch(page.sketchImage(), layerSize));
}

void PagePainter::paint(QPainter &painter, NotePage &page, qreal scale, const InkLayer &ink) {
  painter.fillRect(QRectF(QPointF(0, 0), pageSize), Qt::white);
  // A page without a notebook gets only the white fill, because its files are found through the
  // book.
  if (!page.book())
    return;
  paintBackground(painter, page, scale);
  const QString folder = page.book()->resourcePath();
  painter.save();
  // Photos, text and ink are clipped to layerSize, while the background alone may cover the whole
  // pageSize.
  painter.setClipRect(QRectF(QPointF(0, 0), layerSize));
  for (const WidgetDataPtr &record : page.widgets()) {
    if (const auto *photo = dynamic_cast<const PhotoWidgetData *>(record.get()))
      paintPhoto(painter, *photo, folder);
    else if (const auto *box = dynamic_cast<const TextWidgetData *>(record.get()))
      paintText(painter, *box, folder);
  }
  // The ink goes last, over the photos and text.
  if (!ink.picture.isNull())
    painter.drawImage(ink.frame, ink.picture);
  painter.restore();
}
