/*
 * Turns a PDF page reference into its background name and back. Page numbers count from 1 in the
 * name and from 0 in the struct.
 */
#include "PdfBackground.h"

#include "common/FolderPaths.h"

QString PdfBackground::backgroundName() const {
  return fileName + QLatin1Char('#') + QString::number(pageIndex + 1);
}

std::optional<PdfBackground> PdfBackground::fromBackgroundName(const QString &name) {
  const qsizetype mark = name.lastIndexOf(QLatin1Char('#'));
  // A mark of -1 means no '#', and 0 means an empty file name.
  if (mark <= 0)
    return std::nullopt;
  const QString file = name.left(mark);
  bool number = false;
  const int page = name.mid(mark + 1).toInt(&number);
  if (!number || page < 1 || !isPlainFileName(file) ||
      !file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
    return std::nullopt;
  return PdfBackground{file, page - 1};
}
