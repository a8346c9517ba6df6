#include "QuillTest.h"

#include "sketch/DrawClear.h"
#include "sketch/DrawMarkStroke.h"
#include "sketch/DrawPath.h"
#include "sketch/DrawPathGroup.h"
#include "sketch/DrawableCodec.h"

#include <QDataStream>
#include <QIODevice>
#include <QPainter>
#include <QTest>

namespace {
QByteArray bytesOf(const Drawable &item) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  if (!DrawableCodec::write(out, item))
    return {};
  return bytes;
}

DrawablePtr readBack(const QByteArray &bytes) {
  QDataStream in(bytes);
  return DrawableCodec::read(in);
}

// The item painted over a grey page at scale 2, as the layer paints it.
QImage painted(const Drawable &item) {
  QImage image(200, 160, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(200, 200, 200));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(2, 2);
  item.draw(painter);
  return image;
}

DrawPathPtr piece(QPointF from, QPointF to, QColor color = Qt::blue, float width = 3) {
  QPainterPath path(from);
  path.lineTo(to);
  return DrawPath::pathWithPath(path, color, width, false);
}

DrawablePtr curvedRubber() {
  QPainterPath path(QPointF(10, 10));
  path.cubicTo(30, 70, 60, -10, 90, 60);
  return DrawPath::pathWithPath(path, Qt::transparent, 12, true);
}
} // namespace

// Strokes written as bytes and read back paint exactly as the strokes drawn;
// bytes cut short or made up read as nothing, never as a wrong stroke.
class DrawableCodecTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void readBackPaintsTheSame_data() {
    QTest::addColumn<DrawablePtr>("item");
    QTest::newRow("pen stroke") << DrawablePtr(std::make_shared<const DrawPathGroup>(
        std::vector<DrawPathPtr>{piece({10, 10}, {50, 40}), piece({50, 40}, {90, 20}, Qt::red)}));
    QTest::newRow("tap") << DrawablePtr(
        DrawPath::pathWithPath(QPainterPath(QPointF(40, 40)), Qt::darkGreen, 9, false));
    QTest::newRow("curved rubber") << curvedRubber();
    QTest::newRow("translucent marker") << DrawablePtr(std::make_shared<const DrawMarkStroke>(
        std::vector<DrawPathPtr>{piece({5, 30}, {95, 30}, Qt::yellow, 14),
                                 piece({95, 30}, {20, 60}, Qt::yellow, 14)},
        0.4));
    QTest::newRow("clear") << DrawablePtr(
        std::make_shared<const DrawClear>(QRectF(20, 10, 40, 30)));
  }
  void readBackPaintsTheSame() {
    QFETCH(DrawablePtr, item);
    const DrawablePtr back = readBack(bytesOf(*item));
    QVERIFY(back);
    QCOMPARE(typeid(*back).name(), typeid(*item).name());
    QCOMPARE(back->frame(), item->frame());
    QCOMPARE(painted(*back), painted(*item));
  }

  // Every cut of a stroke's bytes, and counts no stroke has, read as nothing.
  void brokenBytesReadAsNothing() {
    const QByteArray bytes = bytesOf(*std::make_shared<const DrawMarkStroke>(
        std::vector<DrawPathPtr>{piece({1, 2}, {3, 4}), piece({3, 4}, {5, 6})}, 0.5));
    for (qsizetype length = 0; length < bytes.size(); ++length)
      QVERIFY2(!readBack(bytes.left(length)), qPrintable(QString::number(length)));
    QByteArray huge;
    QDataStream out(&huge, QIODevice::WriteOnly);
    out << quint8(1) << quint32(0xFFFFFFFF); // a path of four billion elements
    QVERIFY(!readBack(huge));
    QVERIFY(!readBack(QByteArray("\x09 unknown kind", 14)));
  }
};

QUILL_TEST(DrawableCodecTest)
#include "DrawableCodecTest.moc"
