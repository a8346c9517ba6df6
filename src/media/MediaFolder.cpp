#include "MediaFolder.h"

#include "common/FolderPaths.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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
  // What follows the last "." of the last name, as QFileInfo::suffix() has it, without a
  // QFileInfo for each of a large folder's names.
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  return dot > path.lastIndexOf(QLatin1Char('/')) &&
         suffixes(kind).contains(QStringView(path).mid(dot + 1).toString().toLower());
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
  // Read straight from the directory: one fstatat beside each name is a fraction of what a
  // QFileInfo per file costs (its stat by full path and its local-time conversion), and the
  // picker waits for this listing on a folder of hundreds of photos.
  DIR *dir = opendir(QFile::encodeName(m_folder).constData());
  if (!dir)
    return {};
  std::vector<std::pair<qint64, QString>> dated; // changed, in ns since 1970; file name
  while (const dirent *entry = readdir(dir)) {
    // Hidden files, as QDir leaves them out.
    if (entry->d_name[0] == '.')
      continue;
    const QString name = QFile::decodeName(entry->d_name);
    struct stat info;
    if (!hasSuffix(m_kind, name) || fstatat(dirfd(dir), entry->d_name, &info, 0) != 0 ||
        !S_ISREG(info.st_mode) || faccessat(dirfd(dir), entry->d_name, R_OK, 0) != 0)
      continue;
    dated.emplace_back(qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec, name);
  }
  closedir(dir);
  std::sort(dated.begin(), dated.end(), [](const auto &a, const auto &b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  if (limit >= 0 && qsizetype(dated.size()) > limit)
    dated.resize(limit);
  const QString folder = QDir(m_folder).absolutePath() + QLatin1Char('/');
  QStringList paths;
  paths.reserve(qsizetype(dated.size()));
  for (const auto &[time, name] : dated)
    paths.append(folder + name);
  return paths;
}
