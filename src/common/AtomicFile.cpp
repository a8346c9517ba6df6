/*
 * Writes files so that a crash leaves either the old contents or the whole new ones, and flushes
 * folders so renames last. writeFileAtomically opens a QSaveFile and hands it to writeOpenFile,
 * which calls the test hook, writes, flushes, fsyncs, commits by renaming and then flushes the
 * folder. The hooks are one process-wide pair set through setAtomicWriteHooks and read on every
 * write.
 */
#include "AtomicFile.h"

#include "DiagnosticLog.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// One pair of hooks per process, made on first use.
AtomicWriteHooks &hooks() {
  static AtomicWriteHooks installed;
  return installed;
}

bool writeOpenFile(QSaveFile &file, const QString &path, const QByteArray &data) {
  // A refused write is logged with the full-disk error and cancelled, so the temporary file goes
  // and the old file stays.
  if (hooks().willWrite && !hooks().willWrite(path)) {
    QUILL_LOG_ERROR("write", "file", ENOSPC,
                    path + ": " + QString::fromLocal8Bit(strerror(ENOSPC)));
    file.cancelWriting();
    return false;
  }
  // fsync before commit puts the data on disk before the rename can make it visible under the
  // path.
  if (file.write(data) != data.size() || !file.flush() || ::fsync(file.handle()) != 0) {
    QUILL_LOG_ERROR("write", "file", file.error(), path + ": " + file.errorString());
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    QUILL_LOG_ERROR("rename into place", "file", file.error(), path + ": " + file.errorString());
    return false;
  }
  // The folder is flushed so the renamed name survives a power cut as the data does.
  syncFolderOf(path);
  return true;
}
} // namespace

void setAtomicWriteHooks(AtomicWriteHooks installed) {
  hooks() = std::move(installed);
}

bool writeFileAtomically(const QString &path, const QByteArray &data) {
  // QSaveFile writes a link's target, which may lie anywhere: the new file
  // takes the link's place instead.
  if (QFileInfo(path).isSymLink() && !QFile::remove(path)) {
    QUILL_LOG_ERROR("replace a symbolic link", "file", 0, path);
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    QUILL_LOG_ERROR("open for writing", "file", file.error(), path + ": " + file.errorString());
    return false;
  }
  const bool written = writeOpenFile(file, path, data);
  // didWrite hears only writes whose temporary file opened; earlier failures return before it.
  if (hooks().didWrite)
    hooks().didWrite(path, written);
  return written;
}

bool moveFileOver(const QString &from, const QString &to) {
  // std::rename replaces the target in one step, which QFile::rename does not do.
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) {
    syncFolderOf(to);
    return true;
  }
  QUILL_LOG_ERROR("rename into place", "file", errno, to);
  return false;
}

bool syncFolderOf(const QString &path) {
  const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (!synced)
    QUILL_LOG_ERROR("flush folder", "file", errno, QFile::decodeName(folder));
  if (fd >= 0)
    ::close(fd);
  return synced;
}
