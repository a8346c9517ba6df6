#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <memory>

class QPdfDocument;

// One PDF file opened for reading with Qt PDF: its pages are rendered one at a
// time, each fitted into a page of Quill and centred on white, so a notebook
// page shows the whole PDF page whatever its shape. Opening reads the file's
// structure, never every page. Use it on one thread at a time (workers open
// their own).
class PdfFile {
public:
  PdfFile();
  ~PdfFile();

  // False, with a message for a person in error, when the file is missing,
  // not a PDF, damaged, protected by a password or has no page.
  bool open(const QString &path, QString *error);
  int pageCount() const;
  // The page (from 0) as a picture of pageSize points at scale, white where
  // the PDF page leaves room; null for a page that is not there.
  QImage render(int page, const QSizeF &pageSize, qreal scale) const;
  // The text of a page, as the PDF holds it.
  QString pageText(int page) const;

  // The largest rectangle of source's shape centred in area.
  static QRectF fitted(const QSizeF &source, const QRectF &area);

  PdfFile(const PdfFile &) = delete;
  PdfFile &operator=(const PdfFile &) = delete;

private:
  std::unique_ptr<QPdfDocument> document;
};
