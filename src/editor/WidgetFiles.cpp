/*
 * Queues a widget's file for the page save, or lists where it may lie for clean-up; both turn the
 * name into a path inside a folder first.
 */
#include "WidgetFiles.h"

#include "NoteBookWidget.h"
#include "common/FolderPaths.h"
#include "store/StoreFiles.h"

#include <QFile>

void WidgetFiles::addToSave(PageSaveJob &job, int owner, const QString &resourceFolder,
                            const QString &name, bool changed, PageSaveJob::WidgetFile from) {
  const QString target = StoreFiles::pathInFolder(resourceFolder, name);
  // An empty target means the name gave no path in the folder; a file already there and not
  // changed needs no save.
  if (target.isEmpty() || (QFile::exists(target) && !changed))
    return;
  from.owner = owner;
  from.target = target;
  job.widgetFiles.append(std::move(from));
}

QStringList WidgetFiles::pathsToClean(const QString &name) {
  // A name that is not a plain file name gives nothing to delete.
  if (!isPlainFileName(name))
    return {};
  QStringList paths;
  const QString file = StoreFiles::pathInFolder(NoteBookWidget::resourcePath(), name);
  if (!file.isEmpty())
    paths.append(file);
  // The temporary path is listed even when no resource path could be formed.
  paths.append(temporaryPathWithName(name));
  return paths;
}
