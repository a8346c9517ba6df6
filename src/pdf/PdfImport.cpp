#include "PdfImport.h"

#include "PdfFile.h"
#include "common/AtomicFile.h"
#include "common/DiagnosticLog.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"
#include "store/PdfBackground.h"
#include "store/StoreFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The page files of the new pages, each naming its PDF page as background.
bool writePages(NoteBook &book, int count, QStringList *identifiers) {
  for (int index = 0; index < count; ++index) {
    NotePage page(&book, book.newPageIdentifier());
    page.setBackgroundName(PdfBackground{PdfImport::kDocumentName, index}.backgroundName());
    if (!writeFileAtomically(page.dataPath(), page.pageFileData({})))
      return false;
    identifiers->append(page.identifier());
  }
  return true;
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
  QStringList identifiers;
  if (!copy.isEmpty() && StoreFiles::copyFile(path, copy) &&
      writePages(*book, file.pageCount(), &identifiers) && book->addPages(identifiers) &&
      manager.addNoteBook(book))
    return book;
  if (manager.bookWithIdentifier(book->identifier()))
    manager.removeBook(book);
  else if (const QString home = NoteBookManager::homeForBook(*book); !home.isEmpty())
    QDir(home).removeRecursively();
  QUILL_LOG_ERROR("pdf import: write", "file", 0, path);
  if (error)
    *error = QStringLiteral("The notebook could not be written.");
  return nullptr;
}
