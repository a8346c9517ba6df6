#pragma once

#include <QList>
#include <QString>

class NoteBook;

// Writes pages of a notebook as pictures or as one PDF: PNG gives one file
// per page at twice the page's point size ("<name>.png" for one page, else
// "<name>-1.png", "<name>-2.png", ... in page order); PDF gives one PDF page
// per page, of the page's point size, text boxes as text and handwriting,
// photos and backgrounds as pictures. Files are written atomically; the
// notebook's own files are only read. Main thread.
class PageExport {
public:
  enum class Format { Png, Pdf };

  // Pixels per point of PNG files and of pictures drawn into a PDF.
  static constexpr qreal kScale = 2;

  // The pages (indexes from 0) of book to output; false with a message for a
  // person in error when a page is not there or a file could not be written.
  static bool write(NoteBook &book, const QList<int> &pages, Format format, const QString &output,
                    QString *error);
  // The file names write makes for count pages.
  static QStringList pngPaths(const QString &output, int count);
};
