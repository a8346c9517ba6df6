/*
 * Builds paths under a home folder and a resource folder that are held in function-local statics,
 * and helps keep files and names inside them. The setters clean the path once; the joiners clean
 * again after appending a name. confirmFileAtPath replaces a wrong kind of entry, and the name
 * helpers reject or repair names that could leave a folder.
 */
#include "FolderPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString &homeFolderPath() {
  // Empty until setHomeFolder runs, so every path built before that is relative.
  static QString path;
  return path;
}
QString &resourceFolderPath() {
  static QString path;
  return path;
}
QString joined(const QString &folder, const QString &name) {
  if (name.isEmpty())
    return folder;
  // cleanPath also collapses ".." segments: "a/../b" joined to Documents gives ".../Documents/b".
  return QDir::cleanPath(folder + QLatin1Char('/') + name);
}
} // namespace

void setHomeFolder(const QString &path) {
  homeFolderPath() = QDir::cleanPath(path);
}
QString homeFolder() {
  return homeFolderPath();
}
void setResourceFolder(const QString &path) {
  resourceFolderPath() = QDir::cleanPath(path);
}
QString resourceFolder() {
  return resourceFolderPath();
}

QString temporaryPathWithName(const QString &name) {
  return joined(homeFolder() + "/tmp", name);
}
QString documentPathWithName(const QString &name) {
  return joined(homeFolder() + "/Documents", name);
}
QString libraryDirectory() {
  return homeFolder() + "/Library";
}
QString libraryPathWithName(const QString &name) {
  return joined(libraryDirectory(), name);
}
QString resourcePathWithName(const QString &name) {
  return joined(resourceFolder(), name);
}

QString confirmFileAtPath(const QString &path, bool isDirectory) {
  const QFileInfo info(path);
  if (info.exists() && info.isDir() == isDirectory)
    return path;
  if (info.isDir())
    QDir(path).removeRecursively();
  else if (info.exists() || info.isSymLink())
    QFile::remove(path);
  bool made = false;
  if (isDirectory) {
    // mkdir does not make parents, so a missing parent leaves made false and the result empty.
    made = QDir().mkdir(path);
  } else {
    QFile file(path);
    // Opening for writing creates an empty file; it is closed when file goes out of scope.
    made = file.open(QIODevice::WriteOnly);
  }
  return made ? path : QString();
}

bool isPlainFileName(const QString &name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
    return false;
  for (const QChar c : name) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0)
      return false;
  }
  return true;
}

QString fileNameFromText(const QString &text, const QString &fallback) {
  QString name = text.trimmed();
  for (QChar &c : name) {
    // Other_Control covers NUL, tab and newline: "  a/b\n" trims to "a/b" and becomes "a-b".
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
      c = QLatin1Char('-');
  }
  // An empty result, or one that is "." or "..", gives fallback.
  return isPlainFileName(name) ? name : fallback;
}
