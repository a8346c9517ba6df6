/*
 * Renders a page's handwriting layer into two rasters at m_scale. The cache holds the base image
 * with every committed item drawn over it; the picture is the cache with the pieces in progress on
 * top. A committed item is painted into the cache once, then the changed pixels are copied to the
 * picture and the pieces are repainted there. Before each item is painted, the cache pixels under
 * it are saved, so undoing the newest item can copy them back instead of redrawing. Each public
 * change returns the rect to repaint, in points.
 */
#include "SketchHistory.h"

#include <QPainter>
#include <algorithm>

namespace {
QImage transparentImage(const QSize &size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// Copies source's pixels in rect over target's, alpha included.
void blit(QImage &target, const QImage &source, const QRect &rect, const QPoint &from) {
  QPainter painter(&target);
  // Source mode replaces the target's pixels, transparent ones included, instead of blending them.
  // Restoring and erasing both depend on that.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(rect.topLeft(), source, QRect(from, rect.size()));
}
} // namespace

SketchHistory::SketchHistory(const QSizeF &size, qreal scale) : m_size(size), m_scale(scale) {
  setSize(size);
}

QRectF SketchHistory::setSize(const QSizeF &size) {
  m_size = size;
  const QSize pixels(qRound(size.width() * m_scale), qRound(size.height() * m_scale));
  m_cache = transparentImage(pixels);
  m_picture = transparentImage(pixels);
  if (!m_base.isNull() && m_base.size() != pixels) {
    QImage stretched = transparentImage(pixels);
    QPainter painter(&stretched);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(stretched.rect(), m_base);
    m_base = stretched;
  }
  // Saved pixels belong to the old raster size, so they are dropped, and the cache is rebuilt from
  // the base and the whole history.
  dropSnapshots();
  redrawCache(m_cache.rect());
  showCache(m_cache.rect());
  // The coat is remade at the new size from the current pieces when they are shown as a coat.
  m_coat = QImage();
  if (tempsAreCoat())
    for (const DrawPathPtr &piece : m_temps)
      paintIntoCoat(*piece, pixelRect(piece->frame()));
  paintTemps(m_cache.rect());
  return bounds();
}

QRectF SketchHistory::initContentImage(const QImage &image) {
  if (image.isNull())
    return bounds();
  if (image.size() == m_cache.size()) // the stored picture is the layer's pixels as they are
    return setBaseImage(image);
  QImage bitmap = transparentImage(m_cache.size());
  QPainter painter(&bitmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(bitmap.rect(), image);
  // The painter must end before the bitmap is handed on.
  painter.end();
  return setBaseImage(bitmap);
}

QRectF SketchHistory::setBaseImage(const QImage &bitmap) {
  m_base = bitmap.isNull() ? QImage() : bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  m_base.setDevicePixelRatio(1); // the raster is drawn pixel for pixel
  if (!m_base.isNull() && m_base.size() != m_cache.size())
    m_base = m_base.scaled(m_cache.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  dropSnapshots();
  redrawCache(m_cache.rect());
  showCache(m_cache.rect());
  paintTemps(m_cache.rect());
  return bounds();
}

QImage SketchHistory::contentImage() const {
  if (m_drawables.empty() && m_temps.empty())
    return m_base;
  // A separate copy, so later strokes do not change the returned image.
  return m_picture.copy();
}

QRectF SketchHistory::appendDrawable(const DrawablePtr &item) {
  const QRect pixels = pixelRect(item->frame());
  // Saved before the item is painted, so the snapshot holds the pixels the item covers.
  keepSnapshot(item.get(), pixels);
  if (!pixels.isEmpty())
    paintItem(m_cache, *item, pixels);
  m_drawables.push_back(item);
  // Copying the cache wipes out the pieces in progress within these pixels, so they are painted
  // again.
  showCache(pixels);
  paintTemps(pixels);
  return item->frame();
}

QRectF SketchHistory::removeDrawable(const DrawablePtr &itemRef) {
  const DrawablePtr item = itemRef; // the caller's reference may point into the list
  auto found = std::find(m_drawables.begin(), m_drawables.end(), item);
  if (found == m_drawables.end())
    return {};
  const bool newest = found + 1 == m_drawables.end();
  m_drawables.erase(found);
  const QRect pixels = pixelRect(item->frame());
  // Only the newest item can be undone by copying pixels back, and only when the top snapshot was
  // taken for this very item.
  if (newest && !m_snapshots.empty() && m_snapshots.back().item == item.get()) {
    const Snapshot &under = m_snapshots.back();
    blit(m_cache, under.under, under.pixels, QPoint(0, 0));
    m_snapshotBytes -= under.under.sizeInBytes();
    m_snapshots.pop_back();
  } else if (newest) {
    refillSnapshots(pixels);
  } else {
    // Pixels saved under later items included this one.
    dropSnapshots();
    redrawCache(pixels);
  }
  showCache(pixels);
  paintTemps(pixels);
  return item->frame();
}

QRectF SketchHistory::appendTemp(const DrawPathPtr &piece) {
  const QRectF frame = piece->frame();
  m_temps.push_back(piece);
  m_tempsFrame = m_tempsFrame.isEmpty() ? frame : m_tempsFrame.united(frame);
  const QRect pixels = pixelRect(frame);
  // An empty pixel rect, from an empty frame or one outside the raster, paints nothing. The piece
  // still joins the list and the frame.
  if (pixels.isEmpty())
    return frame;
  if (tempsAreCoat()) {
    // The piece is painted opaque into the mask. The cache is then shown again and the whole mask
    // is laid over it once, so crossings of the stroke do not darken.
    paintIntoCoat(*piece, pixels);
    showCache(pixels);
    showCoat(pixels);
  } else {
    paintItem(m_picture, *piece, pixels);
  }
  return frame;
}

QRectF SketchHistory::setTempsOpacity(qreal opacity) {
  // An unchanged opacity returns a null rect, so nothing repaints.
  if (opacity == m_tempsOpacity)
    return {};
  const QRect pixels = pixelRect(m_tempsFrame);
  // Going from 1 to 0.5, say, moves the pieces from direct painting into a freshly painted coat.
  // Going back to 1 lets paintTemps draw them directly again.
  clearCoat(pixels);
  m_tempsOpacity = opacity;
  if (tempsAreCoat())
    for (const DrawPathPtr &piece : m_temps)
      paintIntoCoat(*piece, pixelRect(piece->frame()));
  showCache(pixels);
  paintTemps(pixels);
  return m_tempsFrame;
}

QRectF SketchHistory::clearTemps() {
  const QRectF frame = m_tempsFrame;
  const QRect pixels = pixelRect(frame);
  clearCoat(pixels);
  m_temps.clear();
  m_tempsFrame = QRectF();
  m_tempsOpacity = 1;
  showCache(pixels);
  return frame;
}

std::vector<DrawPathPtr> SketchHistory::takeTemps() {
  std::vector<DrawPathPtr> pieces = m_temps;
  clearTemps();
  return pieces;
}

QRectF SketchHistory::reset() {
  m_base = QImage();
  m_drawables.clear();
  m_temps.clear();
  m_tempsFrame = QRectF();
  m_tempsOpacity = 1;
  m_coat = QImage();
  dropSnapshots();
  m_cache.fill(Qt::transparent);
  m_picture.fill(Qt::transparent);
  return bounds();
}

void SketchHistory::setSnapshotBudget(qint64 bytes) {
  m_snapshotBudget = bytes;
  // Oldest snapshots are dropped first. A full-page snapshot of the 1514 by 1820 raster is about
  // 11 million bytes, so the default budget of 96 MiB holds nine.
  while (!m_snapshots.empty() && m_snapshotBytes > m_snapshotBudget) {
    m_snapshotBytes -= m_snapshots.front().under.sizeInBytes();
    m_snapshots.pop_front();
  }
}

QRect SketchHistory::pixelRect(const QRectF &rect) const {
  if (rect.isEmpty())
    return {};
  const QRectF scaled(rect.x() * m_scale, rect.y() * m_scale, rect.width() * m_scale,
                      rect.height() * m_scale);
  // One pixel more on every side for the anti-aliased fringe.
  return scaled.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(m_cache.rect());
}

// The newest item went without saved pixels: the history is redrawn once in
// the union of its frame and the frames of the items just before it, and
// those items are painted again one by one, saving the pixels under each, so
// that the next undo steps restore instead of redrawing.
void SketchHistory::refillSnapshots(const QRect &removedPixels) {
  dropSnapshots();
  const size_t count = m_drawables.size();
  // With 40 items, first is 8. The area is redrawn from the base and items 0 to 7, then items 8 to
  // 39 are painted again one by one, each after its pixels are saved.
  const size_t first = count > kRefillItems ? count - kRefillItems : 0;
  QRect area = removedPixels;
  for (size_t i = first; i < count; ++i)
    area = area.united(pixelRect(m_drawables[i]->frame()));
  redrawCache(area, first);
  for (size_t i = first; i < count; ++i) {
    const QRect pixels = pixelRect(m_drawables[i]->frame());
    keepSnapshot(m_drawables[i].get(), pixels);
    if (pixels.isEmpty())
      continue;
    paintItem(m_cache, *m_drawables[i], pixels);
  }
}

void SketchHistory::redrawCache(const QRect &pixels, size_t count) {
  if (pixels.isEmpty())
    return;
  QPainter painter(&m_cache);
  painter.setClipRect(pixels);
  // Source mode lets the base, or transparency where there is no base, replace the old pixels
  // before the items are drawn over them.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  if (m_base.isNull())
    painter.fillRect(pixels, Qt::transparent);
  else
    painter.drawImage(pixels.topLeft(), m_base, pixels);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(m_scale, m_scale);
  const QRectF dirty(pixels.x() / m_scale, pixels.y() / m_scale, pixels.width() / m_scale,
                     pixels.height() / m_scale);
  count = qMin(count, m_drawables.size());
  for (size_t i = 0; i < count; ++i)
    m_drawables[i]->drawRect(painter, dirty);
}

void SketchHistory::showCache(const QRect &pixels) {
  if (!pixels.isEmpty())
    blit(m_picture, m_cache, pixels, pixels.topLeft());
}

void SketchHistory::paintTemps(const QRect &pixels) {
  if (m_temps.empty() || pixels.isEmpty())
    return;
  if (tempsAreCoat()) {
    showCoat(pixels);
    return;
  }
  QPainter painter(&m_picture);
  painter.setClipRect(pixels);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(m_scale, m_scale);
  const QRectF dirty(pixels.x() / m_scale, pixels.y() / m_scale, pixels.width() / m_scale,
                     pixels.height() / m_scale);
  for (const DrawPathPtr &piece : m_temps)
    piece->drawRect(painter, dirty);
}

void SketchHistory::paintIntoCoat(const DrawPath &piece, const QRect &pixels) {
  // Made at the cache's size on first use, and made again after setSize or reset drops it.
  if (m_coat.isNull())
    m_coat = transparentImage(m_cache.size());
  paintItem(m_coat, piece, pixels);
}

void SketchHistory::clearCoat(const QRect &pixels) {
  if (m_coat.isNull() || pixels.isEmpty())
    return;
  QPainter painter(&m_coat);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(pixels, Qt::transparent);
}

void SketchHistory::paintItem(QImage &target, const Drawable &item, const QRect &pixels) const {
  QPainter painter(&target);
  painter.setClipRect(pixels);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(m_scale, m_scale);
  item.draw(painter);
}

// Lays the coat over the picture's pixels, which must show the cache there.
void SketchHistory::showCoat(const QRect &pixels) {
  QPainter painter(&m_picture);
  painter.setOpacity(m_tempsOpacity);
  painter.drawImage(pixels.topLeft(), m_coat, pixels);
}

void SketchHistory::keepSnapshot(const Drawable *item, const QRect &pixels) {
  if (pixels.isEmpty())
    return;
  Snapshot snapshot{item, pixels, m_cache.copy(pixels)};
  m_snapshotBytes += snapshot.under.sizeInBytes();
  m_snapshots.push_back(std::move(snapshot));
  // Enforcing the budget at once can drop this very snapshot when it alone exceeds the budget.
  setSnapshotBudget(m_snapshotBudget);
}

void SketchHistory::dropSnapshots() {
  m_snapshots.clear();
  m_snapshotBytes = 0;
}
