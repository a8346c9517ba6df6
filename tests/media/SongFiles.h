#pragma once

// Song files for the music folder's tests: their bytes and their title tag.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <fileref.h>
#include <tag.h>

// The file's bytes, empty when it cannot be read.
inline QByteArray fileBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes title as the song's title tag; false when TagLib cannot.
inline bool setTitleTag(const QString &path, const QString &title) {
  TagLib::FileRef file(QFile::encodeName(path).constData());
  if (file.isNull() || !file.tag())
    return false;
  file.tag()->setTitle(TagLib::String(title.toStdString(), TagLib::String::UTF8));
  return file.save();
}
