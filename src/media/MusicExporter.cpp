/*
 * Copies a song file byte for byte into folder under a fresh MediaFileName path, keeping its
 * suffix in lower case.
 */
#include "MusicExporter.h"

#include "common/AtomicFile.h"
#include "common/DiagnosticLog.h"
#include "media/MediaFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString MusicExporter::fileExtension(const QString &songPath) {
  return QFileInfo(songPath).suffix().toLower();
}

QString MusicExporter::exportSong(const QString &songPath, const QString &folder) {
  const QString extension = fileExtension(songPath);
  const QString target =
      MediaFileName::newPath(folder, extension.isEmpty() ? QString() : u'.' + extension);
  QFile song(songPath);
  if (!song.open(QIODevice::ReadOnly)) {
    QUILL_LOG_ERROR("Error importing", "file", song.error(), songPath + ": " + song.errorString());
    return {};
  }
  if (!writeFileAtomically(target, song.readAll())) {
    QUILL_LOG_ERROR("Error importing", "file", 0, target);
    return {};
  }
  return target;
}
