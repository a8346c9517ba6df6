#pragma once

#include <QString>
#include <QStringList>

// The folder of the user's pictures or movies that the picker lists: unless
// set, the key "picturesFolder" (pictures) or "videosFolder" (movies) of the
// defaults ("Library/Preferences/Quill.ini" of the home), else the platform's
// pictures or movies folder. Only files whose suffix names a picture format
// Qt reads, or a movie container, are listed; whether they decode is the
// reader's business. Values only: any thread.
class MediaFolder {
public:
  enum class Kind { Pictures, Movies };

  explicit MediaFolder(Kind kind = Kind::Pictures);
  MediaFolder(Kind kind, const QString &folder) : m_kind(kind), m_folder(folder) {}

  Kind kind() const { return m_kind; }
  const QString &folder() const { return m_folder; }
  void setFolder(const QString &folder) { m_folder = folder; }

  // The files of the kind directly inside the folder, newest first (by the
  // time they were last changed; equal times by name), at most limit of them.
  // Empty when the folder is missing or unreadable.
  QStringList files(int limit = -1) const;
  // Whether the file name carries the suffix of the kind.
  static bool hasSuffix(Kind kind, const QString &path);
  // The file dialog's patterns for the kind ("*.png *.jpg ...").
  static QStringList patterns(Kind kind);

private:
  Kind m_kind;
  QString m_folder;
};
