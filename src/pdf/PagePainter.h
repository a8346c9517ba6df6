#pragma once

#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <memory>

struct InkLayer;
class NotePage;
class PdfFile;
class QPainter;

// Draws a stored page as the editor shows it, in page points: the background
// (a picture tiled from the top-left corner, or a PDF page), the photos and
// text boxes in page order, clipped to the widget layer, and the handwriting
// on top. Text is drawn as text, so a PDF keeps it as real text; pictures are
// drawn as pictures. Reads files only, never writes. Main thread (the page is
// a store object); the PDF files it opens and the background pictures it
// reads are kept for the next page.
class PagePainter {
public:
  // The page as the editor shows it.
  static constexpr QSizeF pageSize{757, 950};
  // Widgets and handwriting end 40 points above the page's bottom.
  static constexpr QSizeF layerSize{757, 910};

  PagePainter();
  ~PagePainter();

  // scale: device pixels per point of the pictures drawn (backgrounds rendered from a PDF).
  void paint(QPainter &painter, NotePage &page, qreal scale);
  // The same with the page's handwriting already read (InkLayer::read of its sketch file).
  void paint(QPainter &painter, NotePage &page, qreal scale, const InkLayer &ink);

  PagePainter(const PagePainter &) = delete;
  PagePainter &operator=(const PagePainter &) = delete;

private:
  void paintBackground(QPainter &painter, NotePage &page, qreal scale);
  PdfFile *pdfFile(const QString &path);

  QHash<QString, std::shared_ptr<PdfFile>> pdfFiles;
  QHash<QString, QImage> backgrounds;
};
