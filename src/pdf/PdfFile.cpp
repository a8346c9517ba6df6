/*
 * Wraps a QPdfDocument for opening, page counting, fitting and rendering. open keeps the document
 * only when it loads with at least one page. render uses fitted to place the PDF page, scaled to
 * keep its shape, on a white picture of the asked size. render and pageText expect a successful
 * open first.
 */
#include "PdfFile.h"

#include "common/DiagnosticLog.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>

namespace {
// Turns a load error into a message for a person; any error other than a missing file or a
// password error gets the damaged-file message.
QString openError(QPdfDocument::Error error) {
  switch (error) {
  case QPdfDocument::Error::FileNotFound:
    return QStringLiteral("The file could not be found.");
  case QPdfDocument::Error::IncorrectPassword:
  case QPdfDocument::Error::UnsupportedSecurityScheme:
    return QStringLiteral("The PDF is protected by a password.");
  default:
    return QStringLiteral("The file is not a PDF, or it is damaged.");
  }
}
} // namespace

PdfFile::PdfFile() : document(std::make_unique<QPdfDocument>()) {}

PdfFile::~PdfFile() = default;

bool PdfFile::open(const QString &path, QString *error) {
  const QPdfDocument::Error result = document->load(path);
  if (result == QPdfDocument::Error::None && document->pageCount() > 0)
    return true;
  // A load that succeeds but finds no pages is still a failure, with its own message.
  const QString message = result == QPdfDocument::Error::None
                              ? QStringLiteral("The PDF has no pages.")
                              : openError(result);
  QUILL_LOG_ERROR("pdf: open", "pdf", int(result), path);
  if (error)
    *error = message;
  // Closing empties the document, so after a failed open pageCount is 0 and render returns null
  // for every page.
  document->close();
  return false;
}

int PdfFile::pageCount() const {
  return document->pageCount();
}

QRectF PdfFile::fitted(const QSizeF &source, const QRectF &area) {
  if (source.isEmpty() || area.isEmpty())
    return {};
  // Example: a 612×792 source in a 757×910 area scales by min(1.237, 1.149) = 1.149 to about
  // 703×910, centred with about 27 points on each side.
  const QSizeF size = source.scaled(area.size(), Qt::KeepAspectRatio);
  QRectF rect(QPointF(0, 0), size);
  rect.moveCenter(area.center());
  return rect;
}

QImage PdfFile::render(int page, const QSizeF &pageSize, qreal scale) const {
  if (page < 0 || page >= pageCount())
    return {};
  const QRectF area(QPointF(0, 0), pageSize * scale);
  // toAlignedRect rounds outward and can pass the area by a pixel; intersecting with the area
  // keeps the target inside the picture.
  const QRect target = fitted(document->pagePointSize(page), area).toAlignedRect() & area.toRect();
  QImage picture(area.size().toSize(), QImage::Format_RGB32);
  picture.fill(Qt::white);
  if (!target.isEmpty()) {
    const QImage rendered = document->render(page, target.size());
    QPainter painter(&picture);
    painter.drawImage(target.topLeft(), rendered);
  }
  // The picture holds pageSize×scale pixels; the ratio makes it draw at pageSize points.
  picture.setDevicePixelRatio(scale);
  return picture;
}

QString PdfFile::pageText(int page) const {
  return document->getAllText(page).text();
}
