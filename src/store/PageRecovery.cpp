/*
 * Replays page journals onto their stored pages and saves them through a PageSaveJob. recoverAll()
 * finds each notebook's journal files by suffix. It deletes those of unlisted pages together with
 * their marks and passes the rest to recoverPage(). recoverPage() rebuilds the sketch and records,
 * stages the journal mark with the page, and removes the journal only once the page is saved.
 */
#include "PageRecovery.h"

#include "NoteBook.h"
#include "NoteBookManager.h"
#include "NotePage.h"
#include "PageJournal.h"
#include "StoreFiles.h"
#include "common/DiagnosticLog.h"
#include "sketch/SketchHistory.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kJournalSuffix = QStringLiteral(".journal");

// The stored sketch with the journal's picture and strokes, drawn as the
// editor's layer draws them.
QImage replayedSketch(const NotePage &page, const PageJournal::Replay &replay) {
  SketchHistory history(NotePage::sketchLayerSize);
  // A picture entry replaces the stored sketch as the base, and the strokes after it are drawn
  // onto that base in order.
  history.initContentImage(replay.picture.isNull() ? page.sketchImage() : replay.picture);
  for (const DrawablePtr &stroke : replay.strokes)
    history.appendDrawable(stroke);
  QImage content = history.contentImage();
  // The returned image carries the history's scale as its device pixel ratio.
  content.setDevicePixelRatio(history.scale());
  return content;
}

bool isListed(const NoteBook &book, const QString &identifier) {
  for (int index = 0; index < book.pageCount(); ++index) {
    if (book.pageIdentifierAtIndex(index) == identifier)
      return true;
  }
  return false;
}

void addWidgetFiles(PageSaveJob &job, const NoteBook &book, const PageJournal::Records &records) {
  for (const auto &[name, data] : records.files) {
    const QString target = StoreFiles::pathInFolder(book.resourcePath(), name);
    // A name that is not one plain file name gets no path, so it is logged and left out. The
    // others go in as data with no owner (-1).
    if (target.isEmpty())
      QUILL_LOG_ERROR("journal: widget file name refused", "journal", 0, name);
    else
      job.widgetFiles.append({-1, target, {}, data, {}});
  }
}
} // namespace

namespace PageRecovery {

bool recoverPage(NoteBook &book, const QString &identifier) {
  NotePage page(&book, identifier);
  const QString journal = page.journalPath();
  if (journal.isEmpty())
    return false;
  const PageJournal::Replay replay =
      PageJournal::replay(journal, PageJournal::readCovered(page.journalMarkPath()));
  // With nothing after the covered generation, the page needs no save and the journal can go.
  if (replay.isEmpty()) {
    StoreFiles::removeFile(journal); // the stored page holds all of it
    return false;
  }
  if (replay.changesSketch()) {
    page.setSketchImage(replayedSketch(page, replay));
    page.setSketched(true);
  }
  if (replay.records) {
    page.setRecordTexts(replay.records->texts);
    page.setPageEdited(true);
  }
  PageSaveJob job = page.saveJob();
  if (replay.records)
    addWidgetFiles(job, book, *replay.records);
  // The mark is staged with the page file and sketch, so a crash before the journal is removed
  // replays none of these generations again.
  job.journalMarkPath = page.journalMarkPath();
  job.journalGeneration = replay.lastGeneration;
  // The thumbnail showed the page before; the editor makes a new one when it opens it.
  job.filesToDelete.append(page.thumbImagePath());
  const PageSaveJob::Result result = job.run();
  page.applySaveResult(job, result);
  // A failed save keeps the journal, so the next start tries again.
  if (!result.pageSaved) {
    QUILL_LOG_ERROR("journal: the page could not be recovered; the journal is kept", "journal", 0,
                    journal);
    return false;
  }
  StoreFiles::removeFile(journal);
  return true;
}

QList<Recovered> recoverAll() {
  QList<Recovered> recovered;
  for (const NoteBookPtr &book : NoteBookManager::sharedNoteBookManager().allBook()) {
    const QString home = NoteBookManager::homeForBook(*book);
    if (home.isEmpty())
      continue;
    const QStringList journals =
        QDir(home).entryList({QLatin1Char('*') + kJournalSuffix}, QDir::Files | QDir::Hidden);
    for (const QString &name : journals) {
      // For example, "p1.journal" gives the identifier "p1".
      const QString identifier = name.chopped(kJournalSuffix.size());
      if (!isListed(*book, identifier)) {
        // The page went: so do its journal and mark.
        StoreFiles::removeFile(home + QLatin1Char('/') + name);
        StoreFiles::removeFile(home + QLatin1Char('/') + identifier + QLatin1String(".journaled"));
      } else if (recoverPage(*book, identifier)) {
        recovered.append({book->identifier(), identifier});
      }
    }
  }
  return recovered;
}

} // namespace PageRecovery
