#pragma once

#include <functional>

class QByteArray;
class QString;

// Writes data to path so that readers see either the old file or the whole new
// one: the bytes go to a temporary file beside it, are flushed to disk and the
// temporary file is renamed over path. Returns false (and logs) on any failure,
// leaving the old file untouched. A symbolic link at path is replaced, never
// written through.
bool writeFileAtomically(const QString &path, const QByteArray &data);

// Renames from over to in one step, replacing to (QFile::rename does not
// replace). False (and logs) when it could not.
bool moveFileOver(const QString &from, const QString &to);

// Flushes the folder holding path to disk, so that a name just made or
// renamed there survives a power cut as the file's data does. False (and
// logs) when it could not.
bool syncFolderOf(const QString &path);

// What tests and the self-driving program put between Quill and the disk.
// willWrite is called with the path of every atomic write once its temporary
// file is open; false makes that write fail as on a full disk (the old file
// stays, the failure is logged). didWrite hears how each write that got that
// far ended. Set them while no write runs; empty functions are skipped.
struct AtomicWriteHooks {
  std::function<bool(const QString &path)> willWrite;
  std::function<void(const QString &path, bool written)> didWrite;
};
void setAtomicWriteHooks(AtomicWriteHooks hooks);
