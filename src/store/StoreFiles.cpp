/*
 * Store file helpers that log their failures; copies go through writeFileAtomically.
 */
#include "StoreFiles.h"

#include "common/AtomicFile.h"
#include "common/DiagnosticLog.h"
#include "common/FolderPaths.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

namespace StoreFiles {

bool copyFile(const QString &from, const QString &to) {
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) {
    QUILL_LOG_ERROR("copy: open source", "file", source.error(),
                    from + ": " + source.errorString());
    return false;
  }
  // The whole source is read into memory before the atomic write.
  return writeFileAtomically(to, source.readAll());
}

bool readFile(const QString &path, QByteArray *bytes, qint64 limit) {
  const QFileInfo info(path);
  // A dangling symbolic link does not exist to QFileInfo but is still checked, so it is refused
  // with a log line rather than read as missing.
  if (!info.exists() && !info.isSymLink())
    return false;
  if (info.isSymLink() || !info.isFile()) {
    QUILL_LOG_ERROR("read: not a plain file", "file", 0, path);
    return false;
  }
  if (info.size() > limit) {
    // Logs the size in MiB.
    QUILL_LOG_ERROR("read: too large", "file", int(info.size() >> 20), path);
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    QUILL_LOG_ERROR("read: open", "file", file.error(), path + ": " + file.errorString());
    return false;
  }
  // Read no more than the limit, should the file have grown since.
  *bytes = file.read(limit);
  return true;
}

bool removeFile(const QString &path) {
  const QFileInfo info(path);
  // A dangling link counts as present and is removed.
  if (!info.exists() && !info.isSymLink())
    return true;
  QFile file(path);
  if (!file.remove()) {
    QUILL_LOG_ERROR("remove", "file", file.error(), path + ": " + file.errorString());
    return false;
  }
  return true;
}

QString pathInFolder(const QString &folder, const QString &name) {
  // An empty folder gives an empty path whatever the name.
  if (folder.isEmpty() || !isPlainFileName(name))
    return {};
  return folder + QLatin1Char('/') + name;
}

} // namespace StoreFiles
