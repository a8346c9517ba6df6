#include "MusicLibrary.h"

#include "common/DiagnosticLog.h"
#include "common/FolderPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <fileref.h>
#include <tag.h>

namespace {
// The suffixes of sound files a music folder holds; pictures, playlists and
// notes lying beside them are no songs and deserve no log line.
const QStringList audioSuffixes{"mp3", "m4a", "aac", "flac", "ogg", "oga", "opus",
                                "wav", "wma", "aif", "aiff", "ape", "wv",  "caf"};

// The key "musicFolder" of the application's defaults, when set, else the
// platform's music folder. A leading "~/" stands for the user's home, as
// people write it in hand-edited settings.
QString configuredFolder() {
  const QSettings defaults(libraryPathWithName(QStringLiteral("Preferences/Quill.ini")),
                           QSettings::IniFormat);
  const QString folder = defaults.value(QStringLiteral("musicFolder")).toString().trimmed();
  if (folder.isEmpty())
    return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
  if (folder == QLatin1String("~") || folder.startsWith(QLatin1String("~/")))
    return QDir::homePath() + folder.mid(1);
  return folder;
}
} // namespace

MusicLibrary::MusicLibrary() : m_folder(configuredFolder()) {}

QList<MusicItem> MusicLibrary::songs(const std::function<bool()> &stopped) const {
  const auto stopping = [&stopped] { return stopped && stopped(); };
  QStringList paths;
  QDirIterator files(m_folder, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
  while (files.hasNext() && !stopping()) {
    const QString path = files.next();
    if (audioSuffixes.contains(QFileInfo(path).suffix().toLower()))
      paths.append(path);
  }
  std::sort(paths.begin(), paths.end());
  QList<MusicItem> items;
  for (const QString &path : std::as_const(paths)) {
    if (stopping())
      break;
    if (auto item = song(path))
      items.append(*item);
  }
  return items;
}

std::optional<MusicItem> MusicLibrary::song(const QString &path) {
  const QByteArray name = QFile::encodeName(path);
  TagLib::FileRef file(name.constData(), true, TagLib::AudioProperties::Average);
  if (file.isNull() || !file.audioProperties() ||
      file.audioProperties()->lengthInMilliseconds() <= 0) {
    QUILL_LOG_ERROR("song", "TagLib", 0, path + ": not readable as audio");
    return std::nullopt;
  }
  MusicItem item;
  item.path = path;
  item.seconds = file.audioProperties()->lengthInMilliseconds() / 1000.0;
  if (file.tag())
    item.title = QString::fromStdWString(file.tag()->title().toWString()).trimmed();
  if (item.title.isEmpty())
    item.title = QFileInfo(path).completeBaseName();
  return item;
}
