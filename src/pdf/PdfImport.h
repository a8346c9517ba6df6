#pragma once

#include <QString>
#include <memory>

class NoteBook;

// "Import PDF": a new notebook at the front of the shelf whose pages have the
// PDF's pages as their backgrounds. The file is copied into the notebook's
// resource folder as "document.pdf" and each page starts with a background
// naming its page there (see PdfBackground), kept in the notebook's info file
// until the page is first saved (NoteBook::pageBackgroundName), so a long PDF
// costs no more writes than a short one. Nothing is rendered here: pages are
// drawn when shown. A file that cannot be read as a PDF gives a message for a
// person and leaves no notebook behind. Main thread.
namespace PdfImport {
inline const QString kDocumentName = QStringLiteral("document.pdf");

// The new notebook, listed in the catalogue; null with error set on failure.
std::shared_ptr<NoteBook> importFile(const QString &path, QString *error);
} // namespace PdfImport
