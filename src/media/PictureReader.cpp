#include "PictureReader.h"

#include "common/DiagnosticLog.h"

#include <QImageReader>

namespace PictureReader {

QImage read(const QString &path, const QSize &maxSize) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize declared = reader.size();
  if (!declared.isValid() || declared.isEmpty()) {
    QUILL_LOG_ERROR("picture: not readable", "image", reader.error(),
                    path + ": " + reader.errorString());
    return {};
  }
  if (declared.width() > kMaxSide || declared.height() > kMaxSide ||
      qint64(declared.width()) * declared.height() > kMaxPixels) {
    QUILL_LOG_ERROR("picture: too large", "image", 0,
                    path +
                        QStringLiteral(": %1 x %2").arg(declared.width()).arg(declared.height()));
    return {};
  }
  // Decoding at the size needed keeps a large photo's full pixels out of memory.
  if (maxSize.isValid() &&
      (declared.width() > maxSize.width() || declared.height() > maxSize.height()))
    reader.setScaledSize(declared.scaled(maxSize, Qt::KeepAspectRatio));
  QImage image = reader.read();
  if (image.isNull()) {
    QUILL_LOG_ERROR("picture: not readable", "image", reader.error(),
                    path + ": " + reader.errorString());
    return {};
  }
  return image;
}

} // namespace PictureReader
