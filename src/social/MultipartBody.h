#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

// A multipart/form-data body with the fixed boundary "0xKhTmLbOuNdArY": the
// text fields first, then the files (a QImage as PNG named "1.png", a
// QByteArray as it is), each group in the order given. Lines end in CR LF.
class MultipartBody {
public:
  using Fields = QList<std::pair<QString, QVariant>>;

  static QByteArray boundary() { return QByteArrayLiteral("0xKhTmLbOuNdArY"); }
  static QByteArray contentType();
  static QByteArray build(const Fields &fields);
};
