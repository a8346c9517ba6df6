/*
 * Builds the form body in two passes over the same fields: strings first, then images and byte
 * arrays. Values of any other type produce no part.
 */
#include "MultipartBody.h"

#include <QBuffer>
#include <QImage>

namespace {
QByteArray pngData(const QImage &image) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return data;
}
} // namespace

QByteArray MultipartBody::contentType() {
  return "multipart/form-data; boundary=" + boundary();
}

QByteArray MultipartBody::build(const Fields &fields) {
  QByteArrayList parts;
  for (const auto &[name, value] : fields) {
    if (value.typeId() == QMetaType::QString)
      parts.append("Content-Disposition: form-data; name=\"" + name.toUtf8() + "\"\r\n\r\n" +
                   value.toString().toUtf8());
  }
  for (const auto &[name, value] : fields) {
    QByteArray header;
    QByteArray data;
    if (value.typeId() == QMetaType::QImage) {
      header =
          "Content-Disposition: form-data; name=\"" + name.toUtf8() + "\"; filename=\"1.png\"\r\n";
      data = pngData(value.value<QImage>());
    } else if (value.typeId() == QMetaType::QByteArray) {
      header = "Content-Disposition: form-data; name=\"" + name.toUtf8() + "\"\r\n";
      data = value.toByteArray();
    } else {
      continue;
    }
    parts.append(header + "Content-Type: application/octet-stream\r\n\r\n" + data);
  }
  const QByteArray open = "--" + boundary() + "\r\n";
  // Each part follows "--boundary" and CR LF, and parts are joined by CR LF before the next
  // delimiter. With no usable fields, the result is only an opening delimiter, an empty line and
  // the closing delimiter.
  return open + parts.join("\r\n" + open) + "\r\n--" + boundary() + "--\r\n";
}
