#include "PictureFolder.h"

#include "common/FolderPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace {
// Read as the music folder's key is: blanks count as unset, and a leading "~/"
// stands for the user's home, as people write it in hand-edited settings.
QString configuredFolder() {
  const QSettings defaults(libraryPathWithName(QStringLiteral("Preferences/Quill.ini")),
                           QSettings::IniFormat);
  const QString folder = defaults.value(QStringLiteral("picturesFolder")).toString().trimmed();
  if (folder.isEmpty())
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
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
} // namespace

PictureFolder::PictureFolder() : m_folder(configuredFolder()) {}

bool PictureFolder::hasPictureSuffix(const QString &path) {
  return pictureSuffixes().contains(QFileInfo(path).suffix().toLower());
}

QStringList PictureFolder::pictures(int limit) const {
  if (m_folder.isEmpty())
    return {};
  QFileInfoList files =
      QDir(m_folder).entryInfoList(QDir::Files | QDir::Readable | QDir::NoDotAndDotDot);
  files.erase(
      std::remove_if(files.begin(), files.end(),
                     [](const QFileInfo &file) { return !hasPictureSuffix(file.fileName()); }),
      files.end());
  std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
    const QDateTime first = a.lastModified();
    const QDateTime second = b.lastModified();
    return first != second ? first > second : a.fileName() < b.fileName();
  });
  if (limit >= 0 && files.size() > limit)
    files.resize(limit);
  QStringList paths;
  paths.reserve(files.size());
  for (const QFileInfo &file : std::as_const(files))
    paths.append(file.absoluteFilePath());
  return paths;
}
