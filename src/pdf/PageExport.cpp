/*
 * Reads every requested page first, then renders them with one PagePainter. The result is either
 * one PDF built in memory or one PNG per page, and each file is written atomically. For PDF,
 * handwriting is decoded on the thread pool a few pages ahead of the page being drawn, and the
 * results are taken in page order. A missing page stops the export before any file is written.
 */
#include "PageExport.h"

#include "InkLayer.h"
#include "PagePainter.h"
#include "common/AtomicFile.h"
#include "store/NoteBook.h"
#include "store/NotePage.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QtConcurrent>
#include <deque>

namespace {
// How many pages' handwriting is read ahead of the page being written.
constexpr size_t kInkAhead = 3;

// Sets the message only when error is given, and returns false so that callers can return its
// result directly.
bool fail(QString *error, const QString &message) {
  if (error)
    *error = message;
  return false;
}

QByteArray pngPage(PagePainter &painter, NotePage &page) {
  // A page of pageSize points becomes kScale times as many pixels. The device pixel ratio lets the
  // painter keep drawing in points.
  QImage picture((PagePainter::pageSize * PageExport::kScale).toSize(), QImage::Format_RGB32);
  picture.setDevicePixelRatio(PageExport::kScale);
  {
    QPainter drawing(&picture);
    drawing.setRenderHint(QPainter::Antialiasing);
    painter.paint(drawing, page, PageExport::kScale);
  }
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return data;
}

QByteArray pdfPages(PagePainter &painter, const std::vector<std::unique_ptr<NotePage>> &pages) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setCreator(QStringLiteral("Quill"));
  writer.setResolution(72);
  writer.setPageLayout(QPageLayout(QPageSize(PagePainter::pageSize, QPageSize::Point),
                                   QPageLayout::Portrait, QMarginsF()));
  QPainter drawing(&writer);
  // Decoding a page's sketch costs about as much as the writer's encoding of
  // its ink: the pool reads the next pages' while this thread writes.
  std::deque<QFuture<InkLayer>> ahead;
  // asked counts the sketches queued so far, and ahead holds the ones not yet drawn, in page
  // order.
  size_t asked = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    // Keeps the sketches up to page i + kInkAhead - 1 queued: page 0 queues 0, 1 and 2, and page 1
    // adds 3. After each pop, the front is the next page's.
    for (; asked < pages.size() && asked < i + kInkAhead; ++asked) {
      ahead.push_back(QtConcurrent::run([path = pages[asked]->sketchImagePath()] {
        return InkLayer::read(path, PagePainter::layerSize);
      }));
    }
    // The writer starts with one page already, so a new page is added only from the second page
    // on.
    if (i > 0)
      writer.newPage();
    // result() blocks until the pool has decoded this page's ink, if it is not ready yet.
    painter.paint(drawing, *pages[i], PageExport::kScale, ahead.front().result());
    ahead.pop_front();
  }
  // Ending the painter completes the PDF in data before it is returned.
  drawing.end();
  return data;
}
} // namespace

QStringList PageExport::pngPaths(const QString &output, int count) {
  // A single page keeps the given name unchanged.
  if (count == 1)
    return {output};
  const QFileInfo info(output);
  const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
  // Without a suffix, "out" for 2 pages gives "out-1.png" and "out-2.png". "a.b.png" keeps "a.b"
  // as its stem.
  const QString suffix = info.suffix().isEmpty() ? QStringLiteral("png") : info.suffix();
  QStringList paths;
  for (int i = 1; i <= count; ++i)
    paths.append(QStringLiteral("%1-%2.%3").arg(stem).arg(i).arg(suffix));
  return paths;
}

bool PageExport::write(NoteBook &book, const QList<int> &pages, Format format,
                       const QString &output, QString *error) {
  if (pages.isEmpty())
    return fail(error, QStringLiteral("There is no page to export."));
  std::vector<std::unique_ptr<NotePage>> read;
  for (const int index : pages) {
    // An index out of range never reaches the notebook. Both that case and a page the notebook
    // cannot give fail with the page number counted from 1.
    std::unique_ptr<NotePage> page =
        index >= 0 && index < book.pageCount() ? book.pageAtIndex(index) : nullptr;
    if (!page)
      return fail(error, QStringLiteral("The notebook has no page %1.").arg(index + 1));
    read.push_back(std::move(page));
  }
  PagePainter painter;
  if (format == Format::Pdf) {
    if (!writeFileAtomically(output, pdfPages(painter, read)))
      return fail(error, QStringLiteral("Could not write %1.").arg(output));
    return true;
  }
  // A file that fails to write stops the loop, and the files written before it stay.
  const QStringList paths = pngPaths(output, int(read.size()));
  for (size_t i = 0; i < read.size(); ++i) {
    if (!writeFileAtomically(paths[qsizetype(i)], pngPage(painter, *read[i])))
      return fail(error, QStringLiteral("Could not write %1.").arg(paths[qsizetype(i)]));
  }
  return true;
}
