#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {
void dropMessage(QtMsgType type, const QMessageLogContext &, const QString &message) {
  if (type == QtFatalMsg) {
    fprintf(stderr, "%s\n", qPrintable(message));
    abort();
  }
}

// In memory where there is such a folder: on a disk, every rewrite of the
// file is flushed on close and costs more than the reading.
QString inputFolderBase() {
  const QString shared = QStringLiteral("/dev/shm");
  return QFileInfo(shared).isWritable() ? shared : QDir::tempPath();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qgetenv("QUILL_FUZZ_LOG") != "1")
    qInstallMessageHandler(dropMessage);
  static QGuiApplication application(*argc, *argv);
  return 0;
}

QString fuzzInputFile(const uint8_t *data, size_t size) {
  static QTemporaryDir folder(inputFolderBase() + QStringLiteral("/quill-fuzz-XXXXXX"));
  const QString path = folder.filePath(QStringLiteral("input"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
    fprintf(stderr, "cannot write the fuzz input to %s\n", qPrintable(path));
    abort();
  }
  return path;
}
