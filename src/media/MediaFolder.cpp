#include "MediaFolder.h"

#include "common/FolderPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <utility>
#include <vector>

namespace {
// Read as the music folder's key is: blanks count as unset, and a leading "~/"
// stands for the user's home, as people write it in hand-edited settings.
QString configuredFolder(MediaFolder::Kind kind) {
  const bool movies = kind == MediaFolder::Kind::Movies;
  const QSettings defaults(libraryPathWithName(QStringLiteral("Preferences/Quill.ini")),
                           QSettings::IniFormat);
  const QString folder =
      defaults.value(movies ? QStringLiteral("videosFolder") : QStringLiteral("picturesFolder"))
          .toString()
          .trimmed();
  if (folder.isEmpty())
    return QStandardPaths::writableLocation(movies ? QStandardPaths::MoviesLocation
                                                   : QStandardPaths::PicturesLocation);
  if (folder == QLatin1String("~") || folder.startsWith(QLatin1String("~/")))
    return QDir::homePath() + folder.mid(1);
  return folder;
}

const QSet<QString> &pictureSuffixes() {
  static const QSet<QString> suffixes = [] {
    QSet<QString> known;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
      known.insert(QString::fromLatin1(format).toLower());
    // Icons, cursors and page descriptions are no photos.
    for (const char *plain : {"ico", "cur", "icns", "svg", "svgz", "pdf", "xbm", "xpm"})
      known.remove(QString::fromLatin1(plain));
    return known;
  }();
  return suffixes;
}

// The containers cameras and phones write, and the common ones of the web.
const QSet<QString> &movieSuffixes() {
  static const QSet<QString> suffixes{
      QStringLiteral("mp4"),  QStringLiteral("m4v"), QStringLiteral("mov"), QStringLiteral("mkv"),
      QStringLiteral("webm"), QStringLiteral("avi"), QStringLiteral("3gp"), QStringLiteral("mpg"),
      QStringLiteral("mpeg"), QStringLiteral("ogv"), QStringLiteral("wmv")};
  return suffixes;
}

const QSet<QString> &suffixes(MediaFolder::Kind kind) {
  return kind == MediaFolder::Kind::Movies ? movieSuffixes() : pictureSuffixes();
}
} // namespace

MediaFolder::MediaFolder(Kind kind) : m_kind(kind), m_folder(configuredFolder(kind)) {}

bool MediaFolder::hasSuffix(Kind kind, const QString &path) {
  return suffixes(kind).contains(QFileInfo(path).suffix().toLower());
}

QStringList MediaFolder::patterns(Kind kind) {
  QStringList sorted(suffixes(kind).begin(), suffixes(kind).end());
  std::sort(sorted.begin(), sorted.end());
  for (QString &suffix : sorted)
    suffix.prepend(QStringLiteral("*."));
  return sorted;
}

QStringList MediaFolder::files(int limit) const {
  if (m_folder.isEmpty())
    return {};
  QFileInfoList files =
      QDir(m_folder).entryInfoList(QDir::Files | QDir::Readable | QDir::NoDotAndDotDot);
  const Kind kind = m_kind;
  files.erase(
      std::remove_if(files.begin(), files.end(),
                     [kind](const QFileInfo &file) { return !hasSuffix(kind, file.fileName()); }),
      files.end());
  // Each file's time is read once: converting it is dearer than the comparisons.
  std::vector<std::pair<qint64, QFileInfo>> dated;
  dated.reserve(files.size());
  for (const QFileInfo &file : std::as_const(files))
    dated.emplace_back(file.lastModified().toMSecsSinceEpoch(), file);
  std::sort(dated.begin(), dated.end(), [](const auto &a, const auto &b) {
    return a.first != b.first ? a.first > b.first : a.second.fileName() < b.second.fileName();
  });
  if (limit >= 0 && qsizetype(dated.size()) > limit)
    dated.resize(limit);
  QStringList paths;
  paths.reserve(dated.size());
  for (const auto &[time, file] : dated)
    paths.append(file.absoluteFilePath());
  return paths;
}
