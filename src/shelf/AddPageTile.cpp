/*
 * Paints the add-page tile, a cover view that cannot be held. The card picture is stretched over
 * the tile's bounds, and the plus icon is centred on it at its own point size.
 */
#include "AddPageTile.h"

#include "ShelfArtwork.h"

#include "shell/ShellArtwork.h"

#include <QPainter>

AddPageTile::AddPageTile(const QRectF &frame, QGraphicsItem *parent)
    : QNBookCoverView(frame, parent) {
  setHoldable(false);
}

void AddPageTile::paintCover(QPainter *painter) {
  const QRectF bounds = boundingRect();
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  const QPixmap card = ShellArtwork::picture(QStringLiteral("thumbnail_bg"), bounds.size());
  painter->drawPixmap(bounds, card, card.rect());
  const QPixmap plus = ShelfArtwork::icon(QStringLiteral("add_page"));
  // Point size, not pixel size, so a high-density icon keeps its on-screen size.
  const QSizeF points = plus.deviceIndependentSize();
  painter->drawPixmap(
      QRectF(bounds.center() - QPointF(points.width(), points.height()) / 2, points), plus,
      plus.rect());
}
