#pragma once

#include <QString>

// Copies a song out of the music library into a file of the application, as
// the page's audio widget will own it.
class MusicExporter {
public:
  // The extension the copy of the song takes: its own.
  static QString fileExtension(const QString &songPath);

  // Writes the song's audio to a new file in folder named by the digest of
  // the current time (MediaFileName) with the song's extension, atomically. The path written, or
  // empty (with the log line "Error importing") when the copy failed; a
  // failed copy leaves nothing in folder.
  static QString exportSong(const QString &songPath, const QString &folder);
};
