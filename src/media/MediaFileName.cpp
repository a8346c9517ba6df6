/*
 * Returns a path in folder named by md5StringOfString of the current second. While that name was
 * already handed out in this run, or exists in the folder with or without suffix, it tries later
 * seconds; the mutex keeps concurrent callers from getting the same name.
 */
#include "media/MediaFileName.h"

#include "common/Identifiers.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

QString MediaFileName::newPath(const QString &folder, const QString &suffix) {
  static QMutex mutex;
  static QSet<QString> givenOut;
  const QMutexLocker lock(&mutex);
  const QDir dir(folder);
  qint64 seconds = QDateTime::currentSecsSinceEpoch();
  for (;; ++seconds) {
    const QString name = md5StringOfString(QString::number(seconds));
    if (givenOut.contains(name) || QFileInfo::exists(dir.filePath(name)) ||
        QFileInfo::exists(dir.filePath(name + suffix)))
      continue;
    givenOut.insert(name);
    return dir.filePath(name + suffix);
  }
}
