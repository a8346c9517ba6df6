#pragma once

#include "store/PageSaveJob.h"

#include <QString>
#include <QStringList>

// The save and clean-up of a widget's one file, named name in the editing
// notebook's resource folder: made in the temporary folder (or wherever its
// maker left it), moved or written into the resource folder when the page is
// saved, and deleted from both folders only at the save after its widget left
// the page. An empty or unsafe name stands for no file. Main thread.
namespace WidgetFiles {

// Adds the file to the job unless it is in resourceFolder already and
// unchanged; from says where the save takes it (temporary, data or picture).
void addToSave(PageSaveJob &job, int owner, const QString &resourceFolder, const QString &name,
               bool changed, PageSaveJob::WidgetFile from);
// The file's paths in the resource folder and in the temporary folder.
QStringList pathsToClean(const QString &name);

} // namespace WidgetFiles
