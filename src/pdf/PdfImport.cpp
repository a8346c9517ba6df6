/*
 * Makes a notebook from a PDF. The file is opened first, to check it and count its pages. It is
 * then copied into the new book's resource folder, and one page is listed per PDF page, each with
 * a background naming its page index. Finally the book is added to the manager. If any step fails,
 * what was made is undone and a message is set.
 */
#include "PdfImport.h"

#include "PdfFile.h"
#include "common/DiagnosticLog.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/PdfBackground.h"
#include "store/StoreFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The new pages, each starting with its PDF page as background: they are
// listed in the info file, written once, and get page files when first saved.
bool addPages(NoteBook &book, int count) {
  QStringList identifiers;
  QVariantMap backgrounds;
  for (int index = 0; index < count; ++index) {
    const QString identifier = book.newPageIdentifier();
    identifiers.append(identifier);
    // Indices count from 0, the same numbering PdfFile::render takes.
    backgrounds.insert(identifier, PdfBackground{PdfImport::kDocumentName, index}.backgroundName());
  }
  book.setPageBackgroundNames(backgrounds);
  return book.addPages(identifiers);
}
} // namespace

std::shared_ptr<NoteBook> PdfImport::importFile(const QString &path, QString *error) {
  PdfFile file;
  if (!file.open(path, error))
    return nullptr;
  NoteBookManager &manager = NoteBookManager::sharedNoteBookManager();
  auto book = std::make_shared<NoteBook>(manager.newNoteBookIdentifier());
  book->setName(QFileInfo(path).completeBaseName());
  const QString copy = StoreFiles::pathInFolder(book->resourcePath(), kDocumentName);
  // The steps short-circuit in order: no copy without a target path, no pages without a copy, and
  // the book is added only if both succeed.
  if (!copy.isEmpty() && StoreFiles::copyFile(path, copy) && addPages(*book, file.pageCount()) &&
      manager.addNoteBook(book))
    return book;
  // To undo, a book the manager already lists is removed through the manager. Otherwise its home
  // folder, if it has one, is deleted directly.
  if (manager.bookWithIdentifier(book->identifier()))
    manager.removeBook(book);
  else if (const QString home = NoteBookManager::homeForBook(*book); !home.isEmpty())
    QDir(home).removeRecursively();
  QUILL_LOG_ERROR("pdf import: write", "file", 0, path);
  if (error)
    *error = QStringLiteral("The notebook could not be written.");
  return nullptr;
}
