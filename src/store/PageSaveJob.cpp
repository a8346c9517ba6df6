#include "PageSaveJob.h"

#include "PageJournal.h"
#include "StoredPicture.h"
#include "common/AtomicFile.h"
#include "common/DiagnosticLog.h"
#include "common/StagedWrite.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {
// Moves from over to. Where a rename cannot (another file system, as a
// maker's file may lie on), the bytes are copied into a file beside to,
// flushed and renamed over it, then from is removed: readers of to see the
// old file or the whole new one, never a part.
bool moveIntoPlace(const QString &from, const QString &to) {
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) {
    syncFolderOf(to);
    return true;
  }
  if (errno != EXDEV) {
    QUILL_LOG_ERROR("rename into place", "file", errno, to);
    return false;
  }
  QFile source(from);
  QSaveFile target(to);
  if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)) {
    QUILL_LOG_ERROR("copy into place", "file", target.error(), from + " -> " + to);
    return false;
  }
  char buffer[1 << 16];
  while (!source.atEnd()) {
    const qint64 read = source.read(buffer, sizeof buffer);
    if (read < 0 || target.write(buffer, read) != read) {
      QUILL_LOG_ERROR("copy into place", "file", target.error(), from + " -> " + to);
      target.cancelWriting();
      return false;
    }
  }
  if (!target.flush() || ::fsync(target.handle()) != 0 || !target.commit()) {
    QUILL_LOG_ERROR("copy into place", "file", target.error(), to);
    return false;
  }
  syncFolderOf(to);
  QFile::remove(from);
  return true;
}
} // namespace

PageSaveJob::Result PageSaveJob::run() const {
  Result result;
  if (pageUnwritable || !writeWidgetFiles(result))
    return result; // the stored page stays as it was
  if (!writePage(result))
    return result; // it still lists removed widgets: keep their files
  bool complete = true;
  if (!cataloguePath.isEmpty()) {
    complete = writeFileAtomically(cataloguePath, catalogueData);
    if (complete)
      result.written.append(cataloguePath);
  }
  if (!thumbPath.isEmpty()) {
    const bool thumbWritten = StoredPicture::writeJpeg(thumbPath, thumb);
    if (thumbWritten)
      result.written.append(thumbPath);
    else
      QFile::remove(thumbPath); // a stale thumbnail would pass for a current one
    complete = thumbWritten && complete;
  }
  deleteFiles(result);
  result.complete = complete && result.notDeleted.isEmpty();
  return result;
}

bool PageSaveJob::writeWidgetFiles(Result &result) const {
  bool allWritten = true;
  QList<int> failedOwners;
  for (const WidgetFile &file : widgetFiles) {
    const bool hasTemporary = !file.temporary.isEmpty() && QFile::exists(file.temporary);
    const bool moved = hasTemporary && moveIntoPlace(file.temporary, file.target);
    bool written = moved;
    if (!written && !file.data.isEmpty())
      written = writeFileAtomically(file.target, file.data);
    else if (!written && !file.picture.isNull())
      written = StoredPicture::writePng(file.target, file.picture);
    else if (!written && !hasTemporary) {
      // Nothing to write it from: the record stays as it is, so the page can still be saved.
      QUILL_LOG_ERROR("page save: widget file missing", "file", 0, file.target);
      continue;
    }
    if (!written) {
      allWritten = false;
      failedOwners.append(file.owner);
      continue;
    }
    if (!moved && !file.temporary.isEmpty())
      QFile::remove(file.temporary);
    result.written.append(file.target);
    if (!result.savedOwners.contains(file.owner))
      result.savedOwners.append(file.owner);
  }
  for (int owner : std::as_const(failedOwners))
    result.savedOwners.removeAll(owner);
  return allWritten;
}

bool PageSaveJob::writePage(Result &result) const {
  // The sketch goes into place first: when it cannot, nothing has changed yet.
  StagedWrite files(commitMarker);
  if (!sketchPath.isEmpty()) {
    const QByteArray png = StoredPicture::pngData(sketch);
    if (png.isEmpty() || !files.stage(sketchPath, png))
      return false;
  }
  if (!pagePath.isEmpty() && !files.stage(pagePath, pageData))
    return false;
  if (!journalMarkPath.isEmpty() &&
      !files.stage(journalMarkPath, PageJournal::coveredText(journalGeneration)))
    return false;
  if (!files.commit())
    return false;
  result.pageSaved = true;
  for (const QString &path : {pagePath, sketchPath}) {
    if (!path.isEmpty())
      result.written.append(path);
  }
  return true;
}

void PageSaveJob::deleteFiles(Result &result) const {
  for (const QString &path : filesToDelete) {
    if (!QFile::exists(path))
      continue;
    if (QFile::remove(path))
      result.deleted.append(path);
    else
      result.notDeleted.append(path);
  }
}
