#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// One song of the music library: its file, its title and how long it plays.
struct MusicItem {
  QString path;
  QString title;
  double seconds = 0;
};

// The songs of the user's music folder: every audio file under it, in the
// order of their paths, titled by their tags or, without a title tag, by
// the file's name. Files that cannot be read as audio are left out, with a
// log line.
class MusicLibrary {
public:
  MusicLibrary();

  // The folder searched: unless set, the key "musicFolder" of the defaults
  // ("Library/Preferences/Quill.ini" of the home; "~/" is the user's home),
  // else the platform's music folder.
  const QString &folder() const { return m_folder; }
  void setFolder(const QString &folder) { m_folder = folder; }

  // Reading a big folder takes a while: once stopped() answers true the
  // reading ends early with the songs read so far.
  QList<MusicItem> songs(const std::function<bool()> &stopped = {}) const;

  // The song's title and duration from its file; empty when it is not audio.
  static std::optional<MusicItem> song(const QString &path);

private:
  QString m_folder;
};
