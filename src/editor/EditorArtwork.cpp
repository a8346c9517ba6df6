/*
 * Supplies editor pictures by name. Some are drawn in code, others are shipped artwork scaled to a
 * fixed point size. The delete badges prefer the shipped artwork and fall back to a drawn badge.
 * picture caches each result by name for the life of the process, null results included, so a
 * missing asset is looked up only once. defaultBackground tries two resource names in turn.
 */
#include "EditorArtwork.h"

#include "common/FolderPaths.h"
#include "common/ImageHelpers.h"

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {
// The shipped picture drawn at points, or null when there is none.
QPixmap shipped(const QString &name, const QSizeF &points) {
  const QImage image = artworkImageIfPresent(name);
  if (image.isNull())
    return {};
  // The artwork is stretched to fill a transparent pixmap of exactly the requested size.
  QPixmap pixmap = transparentPixmap(points);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(QPointF(), points), image);
  return pixmap;
}

// A corner arrow pointing to the top-left (flipped for the bottom-right one).
QPixmap cornerArrow(bool bottomRight) {
  QPixmap pixmap = transparentPixmap(QSizeF(20, 20));
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Translating to the far corner and then rotating 180 degrees turns the same top-left arrow to
  // point at the bottom-right.
  if (bottomRight)
    painter.translate(20, 20), painter.rotate(180);
  QPainterPath arrow;
  arrow.moveTo(3, 3);
  arrow.lineTo(13, 3);
  arrow.lineTo(3, 13);
  arrow.closeSubpath();
  painter.fillPath(arrow, QColor(240, 140, 40));
  painter.setPen(QPen(QColor(240, 140, 40), 2, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(6, 6), QPointF(15, 15));
  return pixmap;
}

QPixmap boxFrame() {
  QPixmap pixmap = transparentPixmap(QSizeF(20, 20));
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(240, 140, 40, 200), 1));
  painter.setBrush(QColor(255, 255, 255, 90));
  painter.drawRoundedRect(QRectF(0.5, 0.5, 19, 19), 4, 4);
  return pixmap;
}

QPixmap deleteBadge(bool pressed) {
  QPixmap pixmap = transparentPixmap(QSizeF(30, 30));
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 2));
  painter.setBrush(pressed ? QColor(160, 30, 30) : QColor(210, 50, 50));
  painter.drawEllipse(QRectF(4, 4, 22, 22));
  painter.drawLine(QPointF(11, 11), QPointF(19, 19));
  painter.drawLine(QPointF(19, 11), QPointF(11, 19));
  return pixmap;
}

QPixmap rotationHint() {
  QPixmap pixmap = transparentPixmap(QSizeF(40, 40));
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(255, 208, 189), 2, Qt::SolidLine, Qt::RoundCap));
  // Qt takes arc angles in sixteenths of a degree: this draws 300 degrees starting at 30, leaving
  // a 60-degree gap.
  painter.drawArc(QRectF(8, 8, 24, 24), 30 * 16, 300 * 16);
  return pixmap;
}

// Two corner marks pointing outwards on a dark plate: a video's way to full screen.
QPixmap fullScreenCorners(bool pressed) {
  constexpr qreal kCorner = 36;
  QPixmap pixmap = transparentPixmap(QSizeF(kCorner, kCorner));
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, pressed ? 170 : 110));
  painter.drawRoundedRect(QRectF(4, 4, kCorner - 8, kCorner - 8), 5, 5);
  painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // The two marks sit 11 points in from opposite corners, each arm 6 points long.
  const qreal a = 11, b = kCorner - 11, arm = 6;
  painter.drawPolyline(QPolygonF{{a, a + arm}, {a, a}, {a + arm, a}});
  painter.drawPolyline(QPolygonF{{b - arm, b}, {b, b}, {b, b - arm}});
  return pixmap;
}

QPixmap make(const QString &name) {
  if (name == QLatin1String("text_delete_btn") || name == QLatin1String("text_delete_btns")) {
    const QPixmap svg = shipped(name, QSizeF(30, 30));
    // A name ending in "s" is the pressed variant, drawn in a darker red.
    return svg.isNull() ? deleteBadge(name.endsWith(QLatin1Char('s'))) : svg;
  }
  if (name == QLatin1String("scaling_left_arrow"))
    return cornerArrow(false);
  if (name == QLatin1String("scaling_right_arrow"))
    return cornerArrow(true);
  if (name == QLatin1String("widget_box_bg"))
    return boxFrame();
  if (name == QLatin1String("around"))
    return rotationHint();
  if (name == QLatin1String("video_full_screen") || name == QLatin1String("video_full_screens"))
    return fullScreenCorners(name.endsWith(QLatin1Char('s')));
  // At its own size.
  if (name == QLatin1String("play"))
    return QPixmap::fromImage(artworkImage(name));
  // Any other name becomes shipped artwork at 32 by 32, or null when none exists.
  return shipped(name, QSizeF(32, 32));
}
} // namespace

QPixmap EditorArtwork::picture(const QString &name) {
  static QHash<QString, QPixmap> cache;
  const auto found = cache.constFind(name);
  if (found != cache.constEnd())
    return *found;
  // insert returns an iterator to the stored entry, so the newly made pixmap is returned from the
  // cache itself.
  return cache.insert(name, make(name)).value();
}

QImage EditorArtwork::defaultBackground() {
  // The first existing file wins; with neither present the result is a null image.
  for (const char *name : {"template_1.jpg", "template/bg_plain.jpg"}) {
    const QString path = resourcePathWithName(QLatin1String(name));
    if (QFileInfo(path).isFile())
      return QImage(path);
  }
  return {};
}
