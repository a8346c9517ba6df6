/*
 * Encodes a picture to PNG in memory, then writes it under a name no file in the folder has yet.
 * Encoding comes before naming, so a failed encode never claims a name.
 */
#include "PictureAlbum.h"

#include "common/AtomicFile.h"
#include "common/DiagnosticLog.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {
QString freeName(const QDir &folder) {
  const QString stem = QStringLiteral("Quill ") +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
  QString name = stem + QStringLiteral(".png");
  // Numbering starts at 2: when "Quill <stamp>.png" is taken, "Quill <stamp> 2.png", then "
  // 3.png", and so on, until one is free.
  for (int number = 2; folder.exists(name); ++number)
    name = QStringLiteral("%1 %2.png").arg(stem).arg(number);
  return folder.filePath(name);
}
} // namespace

QString PictureAlbum::save(const QImage &picture, const QString &folder) {
  if (picture.isNull() || folder.isEmpty()) {
    QUILL_LOG_ERROR("album: nothing to save or nowhere to save it", "album", 0, folder);
    return {};
  }
  // mkpath also succeeds when the folder already exists.
  if (!QDir().mkpath(folder)) {
    QUILL_LOG_ERROR("album: the pictures folder could not be made", "album", 1, folder);
    return {};
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) {
    QUILL_LOG_ERROR("album: the picture could not be encoded", "album", 2, folder);
    return {};
  }
  const QString path = freeName(QDir(folder));
  return writeFileAtomically(path, png) ? path : QString();
}
