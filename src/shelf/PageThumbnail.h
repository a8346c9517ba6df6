#pragma once

#include <QSizeF>
#include <QString>

class NoteBook;
class QImage;

// Page thumbnails as the editor stores them: the page at a fifth of its size.
namespace PageThumbnail {
// The page (757 by 950 points) at a fifth, in points.
constexpr QSizeF kSize{757 * 0.2, 950 * 0.2};

// Where one page's pictures are, as plain values a worker may hold.
struct PageFiles {
  QString pagePath;       // the page file, for its background reference
  QString resourceFolder; // the only folder a stored background is read from
  QString sketchPath;
  QString notebookBackground; // the notebook's background for the page's place
  // The page's background name as the notebook lists it (an imported PDF's
  // page), for a page whose file names no background of its own.
  QString listedBackgroundName;
  QString thumbPath;
};

// The files of the page with that identifier at that place in the notebook;
// empty when it names none. Reads no page file. Main thread.
PageFiles filesOf(const NoteBook &book, const QString &identifier, int index);

// The page drawn from its files, for a page that has no stored thumbnail: its
// background (a picture, or the PDF page it names), then its handwriting, on white paper at
// scale 2. Widgets are not drawn; a missing or broken file leaves its layer out. Never null. Any
// thread.
QImage drawFromFiles(const PageFiles &files);
} // namespace PageThumbnail
