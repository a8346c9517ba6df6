#pragma once

#include "common/FolderPaths.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

// A home folder of the benchmark's own, with the app's resources, whose
// catalogue holds one new notebook, the one being edited, of one page.
struct BenchHome {
  QTemporaryDir home;
  std::shared_ptr<NoteBook> book;
  QString identifier; // of the page

  BenchHome() {
    setHomeFolder(home.path());
    setResourceFolder(QUILL_RESOURCE_DIR);
    QDir().mkpath(temporaryPathWithName(QString()));
    NoteBookManager &manager = NoteBookManager::sharedNoteBookManager();
    manager.initData();
    book = std::make_shared<NoteBook>(manager.newNoteBookIdentifier());
    manager.addNoteBook(book);
    manager.setEditingNote(book);
    auto page = book->pageWithIdentifer(book->newPageIdentifier());
    identifier = page->identifier();
    book->addPage(*page);
  }
  // The page as stored now, read afresh.
  std::unique_ptr<NotePage> page() const { return book->pageWithIdentifer(identifier); }
};
