/*
 * Reads picture files through QImageReader, checking the declared size before decoding.
 * checkedSize refuses a size that is missing, empty, longer than kMaxSide on a side or above
 * kMaxPixels in area, and logs why. Each reader then sets a scaled decode size before decoded runs
 * the read. read fits the whole picture within maxSize, while readSquare scales the shorter side
 * down to side and clips the middle square. Every failure returns a null image.
 */
#include "PictureReader.h"

#include "common/DiagnosticLog.h"

#include <QImageReader>
#include <algorithm>

namespace {
// The size the file declares, or an invalid size (with a log line) when it
// declares none or one too large to decode.
QSize checkedSize(QImageReader &reader, const QString &path) {
  const QSize declared = reader.size();
  if (!declared.isValid() || declared.isEmpty()) {
    QUILL_LOG_ERROR("picture: not readable", "image", reader.error(),
                    path + ": " + reader.errorString());
    return {};
  }
  // Both sides can be within kMaxSide while the area is still too large: 20000 x 10000 is
  // 200,000,000 pixels, above kMaxPixels.
  if (declared.width() > PictureReader::kMaxSide || declared.height() > PictureReader::kMaxSide ||
      qint64(declared.width()) * declared.height() > PictureReader::kMaxPixels) {
    QUILL_LOG_ERROR("picture: too large", "image", 0,
                    path +
                        QStringLiteral(": %1 x %2").arg(declared.width()).arg(declared.height()));
    return {};
  }
  return declared;
}

QImage decoded(QImageReader &reader, const QString &path) {
  QImage image = reader.read();
  if (image.isNull())
    QUILL_LOG_ERROR("picture: not readable", "image", reader.error(),
                    path + ": " + reader.errorString());
  return image;
}
} // namespace

namespace PictureReader {

QImage read(const QString &path, const QSize &maxSize) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize declared = checkedSize(reader, path);
  if (!declared.isValid())
    return {};
  // Decoding at the size needed keeps a large photo's full pixels out of memory.
  if (maxSize.isValid() &&
      (declared.width() > maxSize.width() || declared.height() > maxSize.height()))
    reader.setScaledSize(declared.scaled(maxSize, Qt::KeepAspectRatio));
  return decoded(reader, path);
}

QImage readSquare(const QString &path, int side) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize declared = checkedSize(reader, path);
  if (!declared.isValid() || side <= 0)
    return {};
  // Pictures are only scaled down. A 4000 x 3000 photo with side 200 expands to 266 x 200, and the
  // clip starts at x = 33 for a 200 x 200 square. A 150 x 100 picture keeps its size and yields a
  // 100 x 100 square.
  const QSize scaled = std::min(declared.width(), declared.height()) > side
                           ? declared.scaled(side, side, Qt::KeepAspectRatioByExpanding)
                           : declared;
  const int square = std::min(scaled.width(), scaled.height());
  reader.setScaledSize(scaled);
  reader.setScaledClipRect(
      QRect((scaled.width() - square) / 2, (scaled.height() - square) / 2, square, square));
  return decoded(reader, path);
}

} // namespace PictureReader
