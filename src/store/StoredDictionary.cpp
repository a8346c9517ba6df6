/*
 * Reads a property-list dictionary from disk. When the bytes are not one, it keeps them in a new
 * file beside the original and announces both paths.
 */
#include "StoredDictionary.h"

#include "StoreFiles.h"

#include "common/AtomicFile.h"
#include "common/DiagnosticLog.h"
#include "common/NotificationCenter.h"
#include "common/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {
// A name beside path that nothing uses yet; empty when none was found.
QString freeKeepingPath(const QString &path) {
  // Candidates are "<path>.unreadable-<time>", then the same with "-2" up to "-1000".
  const QString base = path + QStringLiteral(".unreadable-") +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  for (int counter = 1; counter <= 1000; ++counter) {
    const QString candidate =
        counter == 1 ? base : base + QLatin1Char('-') + QString::number(counter);
    const QFileInfo taken(candidate);
    if (!taken.exists() && !taken.isSymLink())
      return candidate;
  }
  return {};
}

QString keepBytes(const QString &path, const QByteArray &bytes) {
  const QString kept = freeKeepingPath(path);
  // Nothing is kept when none of the 1000 names was free or the write failed.
  if (kept.isEmpty() || !writeFileAtomically(kept, bytes)) {
    QUILL_LOG_ERROR("unreadable file: keep a copy", "file", 0, path);
    return {};
  }
  return kept;
}
} // namespace

StoredDictionary StoredDictionary::read(const QString &path, const QString &arrayKey) {
  StoredDictionary stored;
  QByteArray bytes;
  if (!StoreFiles::readFile(path, &bytes)) {
    // A missing file is not unreadable; one that is there but could not be read is.
    const QFileInfo info(path);
    stored.unreadable = info.exists() || info.isSymLink();
  } else {
    const QVariant value = PropertyList::fromData(bytes);
    const QVariant array = value.toMap().value(arrayKey);
    // Accepted: a dictionary whose array key is absent or holds a list.
    if (value.typeId() == QMetaType::QVariantMap &&
        (!array.isValid() || array.typeId() == QMetaType::QVariantList)) {
      stored.value = value.toMap();
      return stored;
    }
    QUILL_LOG_ERROR("stored dictionary: read", "plist", 0,
                    path + " is no property list or not a dictionary with an array \"" + arrayKey +
                        "\"");
    stored.unreadable = true;
    stored.keptPath = keepBytes(path, bytes);
  }
  // Reached on every path except a parsed dictionary, a missing file included. The kept path is
  // empty unless a copy was written.
  NotificationCenter::defaultCenter().postNotification(
      QuillUnreadableFileKeptNotification, nullptr,
      {{kUnreadablePath, path}, {kKeptPath, stored.keptPath}});
  return stored;
}
