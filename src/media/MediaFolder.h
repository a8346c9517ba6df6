#pragma once

#include <QString>
#include <QStringList>

// The folder of the user's pictures that the picture picker lists: unless set,
// the key "picturesFolder" of the defaults ("Library/Preferences/Quill.ini" of
// the home), else the platform's pictures folder. Only files whose suffix names
// a picture format Qt reads are listed; whether they decode is the reader's
// business. Values only: any thread.
class PictureFolder {
public:
  PictureFolder();
  explicit PictureFolder(const QString &folder) : m_folder(folder) {}

  const QString &folder() const { return m_folder; }
  void setFolder(const QString &folder) { m_folder = folder; }

  // The picture files directly inside the folder, newest first (by the time
  // they were last changed; equal times by name), at most limit of them.
  // Empty when the folder is missing or unreadable.
  QStringList pictures(int limit = -1) const;
  // Whether the file name carries the suffix of a picture format Qt reads.
  static bool hasPictureSuffix(const QString &path);

private:
  QString m_folder;
};
