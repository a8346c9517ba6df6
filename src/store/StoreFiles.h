#pragma once

#include <QtGlobal>

class QByteArray;
class QString;

// File operations of the store that keep the house rules: copies are written
// atomically, and only paths the store built from plain names are passed in.
namespace StoreFiles {

// Copies from to to atomically; false (with a log line) when either step failed.
bool copyFile(const QString &from, const QString &to);
// Removes a file; true when nothing is left at path.
bool removeFile(const QString &path);
// The most a page file or property list of a notes folder may hold; a larger
// one is not read.
constexpr qint64 kMostStoredFileBytes = 32 << 20;

// Reads the whole file at path into bytes when it is a plain file, not a
// symbolic link, of at most limit bytes. False when there is no such file;
// a file that is there and cannot be read is logged.
bool readFile(const QString &path, QByteArray *bytes, qint64 limit = kMostStoredFileBytes);
// The folder joined with name, or empty when name is not one plain file name.
QString pathInFolder(const QString &folder, const QString &name);

} // namespace StoreFiles
