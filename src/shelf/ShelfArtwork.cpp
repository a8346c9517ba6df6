/*
 * Draws the shelf pictures in code at twice their point size into transparent images, then hands
 * them out as pixmaps with a device pixel ratio of 2, so they measure their point size and stay
 * sharp on dense screens. Shelf rows and plain covers are cached in function-local hashes keyed by
 * their sizes, and the backdrop brush is built once. Plates and badges are drawn anew on each
 * call. Icons come from the shell artwork at their natural size, and badges and badge buttons are
 * built on top of them.
 */
#include "ShelfArtwork.h"

#include "common/ImageHelpers.h"
#include "common/QNButton.h"
#include "shell/ShellArtwork.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

namespace {
// Every picture is drawn at this many pixels per point.
constexpr qreal kScale = 2;

QImage canvas(const QSizeF &size) {
  // A 100×40 point canvas is 200×80 pixels; the fill is needed because a new QImage's pixels are
  // uninitialised.
  QImage image((size * kScale).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

QPixmap finished(const QImage &image) {
  QPixmap pixmap = QPixmap::fromImage(image);
  // The ratio makes the pixmap report its size in points, so 200×80 pixels read as 100×40.
  pixmap.setDevicePixelRatio(kScale);
  return pixmap;
}

// Draws in points, since the painter is already scaled, in bands counted from top: 10 points of
// top surface, 16 of front edge, and a 20-point shadow from 26 to 46 below top, with a 1-point
// highlight along the top of the front edge.
void paintPlank(QPainter &painter, qreal width, qreal top) {
  // The shadow the plank throws on the wall below it.
  QLinearGradient shadow(0, top + 26, 0, top + 46);
  shadow.setColorAt(0, QColor(40, 24, 10, 110));
  shadow.setColorAt(1, QColor(40, 24, 10, 0));
  painter.fillRect(QRectF(0, top + 26, width, 20), shadow);
  // The top surface, seen slightly from above, and the front edge.
  QLinearGradient surface(0, top, 0, top + 10);
  surface.setColorAt(0, QColor(196, 150, 102));
  surface.setColorAt(1, QColor(171, 122, 76));
  painter.fillRect(QRectF(0, top, width, 10), surface);
  QLinearGradient front(0, top + 10, 0, top + 26);
  front.setColorAt(0, QColor(146, 96, 55));
  front.setColorAt(0.55, QColor(124, 79, 43));
  front.setColorAt(1, QColor(96, 59, 30));
  painter.fillRect(QRectF(0, top + 10, width, 16), front);
  painter.fillRect(QRectF(0, top + 10, width, 1), QColor(230, 196, 150, 150));
  // A few long grain lines along the front edge, the same on every row.
  QRandomGenerator grain(7);
  painter.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 14; ++i) {
    // Each line starts 12 to 24 points below top, inside the front edge, at a random x across the
    // width. It runs 80 to 300 points and wavers 1.2 points up and down, and any part past the
    // right edge is cut off by the image.
    const qreal y = top + 12 + grain.bounded(12.0);
    const qreal x = grain.bounded(width);
    const qreal length = 80 + grain.bounded(220.0);
    // Alpha ranges from 40 to 79, so the grain stays faint.
    painter.setPen(QPen(QColor(70, 40, 18, 40 + grain.bounded(40)), 0.8));
    QPainterPath line;
    line.moveTo(x, y);
    line.cubicTo(x + length / 3, y - 1.2, x + 2 * length / 3, y + 1.2, x + length, y);
    painter.drawPath(line);
  }
}
} // namespace

QPixmap ShelfArtwork::shelfRow(qreal width, qreal height, qreal plankTop) {
  static QHash<QString, QPixmap> rows;
  // The key joins the three numbers, such as 320x140@110, so each distinct size is drawn once and
  // kept for the run.
  const QString key = QStringLiteral("%1x%2@%3").arg(width).arg(height).arg(plankTop);
  auto it = rows.find(key);
  if (it != rows.end())
    return *it;
  QImage image = canvas(QSizeF(width, height));
  QPainter painter(&image);
  painter.scale(kScale, kScale);
  paintPlank(painter, width, plankTop);
  painter.end();
  // insert returns an iterator to the stored pixmap, and the caller gets a copy of it.
  return *rows.insert(key, finished(image));
}

QBrush ShelfArtwork::backdrop() {
  // Built on the first call; a missing or unreadable tile falls back to a flat warm grey.
  static const QBrush brush = [] {
    QImage tile = artworkImage(QStringLiteral("artwork/bookshelf_bg.jpg"));
    if (tile.isNull())
      return QBrush(QColor(226, 218, 204));
    return QBrush(tile);
  }();
  return brush;
}

QPixmap ShelfArtwork::icon(const QString &name) {
  return ShellArtwork::picture(name, ShellArtwork::naturalSize(name));
}

QPixmap ShelfArtwork::plate(const QSizeF &size, const QColor &fill, const QColor &border,
                            qreal radius) {
  QImage image = canvas(size);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(kScale, kScale);
  painter.setPen(QPen(border, 1));
  painter.setBrush(fill);
  // The half-point inset keeps the 1-point border inside the image instead of half cut off at its
  // edge.
  painter.drawRoundedRect(QRectF(QPointF(), size).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  painter.end();
  return finished(image);
}

QPixmap ShelfArtwork::badge(const QString &name, qreal diameter) {
  const QSizeF size(diameter, diameter);
  QImage image = canvas(size);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.scale(kScale, kScale);
  painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
  painter.setBrush(QColor(255, 255, 255, 215));
  // The one-point inset keeps the antialiased edge of the circle inside the image.
  painter.drawEllipse(QRectF(QPointF(), size).adjusted(1, 1, -1, -1));
  const QPixmap glyph = icon(name);
  if (!glyph.isNull()) {
    // The icon is scaled, keeping its shape, to fit 70% of the plate, so a 40-point badge holds an
    // icon up to 28×28, and it is then centred.
    QRectF place(QPointF(), glyph.deviceIndependentSize().scaled(size * 0.7, Qt::KeepAspectRatio));
    place.moveCenter(QRectF(QPointF(), size).center());
    painter.drawPixmap(place, glyph, glyph.rect());
  }
  painter.end();
  return finished(image);
}

QPixmap ShelfArtwork::plainCover(const QSizeF &size) {
  static QHash<QString, QPixmap> covers;
  // Keyed by size alone, such as 90x120, since colours and corners are fixed.
  const QString key = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
  auto it = covers.find(key);
  if (it != covers.end())
    return *it;
  QImage image = canvas(size);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(kScale, kScale);
  QLinearGradient leather(0, 0, size.width(), size.height());
  leather.setColorAt(0, QColor(150, 52, 44));
  leather.setColorAt(1, QColor(112, 34, 30));
  painter.setPen(Qt::NoPen);
  painter.setBrush(leather);
  painter.drawRoundedRect(QRectF(QPointF(), size), 6, 6);
  // A darker 16-point band runs down the left side over the leather.
  painter.fillRect(QRectF(0, 0, 16, size.height()), QColor(0, 0, 0, 50));
  painter.end();
  return *covers.insert(key, finished(image));
}

QNButton *ShelfArtwork::badgeButton(const QString &name, qreal diameter, QGraphicsItem *parent) {
  // Both badges are drawn afresh for each button, since badge is not cached.
  return new QNButton(badge(name, diameter), badge(name + QLatin1Char('s'), diameter), parent);
}
