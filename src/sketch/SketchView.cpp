/*
 * Puts a SketchHistory on the scene as the page's handwriting layer. Each change is forwarded to
 * the history, and the rect it returns, in points, is scheduled for repaint. When a host is set,
 * adding or removing a committed item first registers the opposite call with the host's undo
 * manager, then tells the host once the history has changed.
 */
#include "SketchView.h"

#include "DrawClear.h"
#include "SketchHistory.h"
#include "SketchViewHost.h"
#include "UndoManager.h"

#include <QPainter>
#include <QPointer>
#include <QStyleOptionGraphicsItem>

SketchView::SketchView(const QRectF &frame, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_history(std::make_unique<SketchHistory>(frame.size())) {
  setPos(frame.topLeft());
  setAcceptedMouseButtons(Qt::NoButton);
  setAcceptHoverEvents(false);
  // Without this flag the style option's exposedRect is not filled in, and paint relies on it.
  setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
}

SketchView::~SketchView() = default;

QRectF SketchView::boundingRect() const {
  return m_history->bounds();
}

void SketchView::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *) {
  const QRectF exposed = option->exposedRect.intersected(boundingRect());
  if (exposed.isEmpty())
    return;
  const qreal scale = m_history->scale();
  // Exposed points map to raster pixels: at scale 2, the area (10, 10, 100, 50) reads (20, 20,
  // 200, 100) of the picture.
  const QRectF source(exposed.x() * scale, exposed.y() * scale, exposed.width() * scale,
                      exposed.height() * scale);
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawImage(exposed, m_history->picture(), source);
}

void SketchView::setSize(const QSizeF &size) {
  // Must come before the bounds change, so the scene drops the old bounding rect.
  prepareGeometryChange();
  repaintRect(m_history->setSize(size));
}

void SketchView::initContentImage(const QImage &image) {
  repaintRect(m_history->initContentImage(image));
}

void SketchView::setContentImage(const QImage &bitmap) {
  repaintRect(m_history->setBaseImage(bitmap));
}

QImage SketchView::contentImage() const {
  QImage content = m_history->contentImage();
  // The pixels are the layer at the history's scale; say so, so that the
  // picture draws and is stored at the layer's point size.
  if (!content.isNull())
    content.setDevicePixelRatio(m_history->scale());
  return content;
}

void SketchView::addDrawable(const DrawablePtr &item) {
  if (m_notePageView) {
    // The weak guard makes the undo do nothing once the view is gone. The inverse is
    // removeDrawable, which registers an add in turn, so every undo step registers its opposite
    // again.
    QPointer<SketchView> self(this);
    m_notePageView->undoManager()->registerUndo([self, item] {
      if (self)
        self->removeDrawable(item);
    });
    m_notePageView->registUndoAction();
  }
  repaintRect(m_history->appendDrawable(item));
  if (m_notePageView)
    m_notePageView->drawableAdded(item);
}

void SketchView::removeDrawable(const DrawablePtr &item) {
  if (m_notePageView) {
    QPointer<SketchView> self(this);
    m_notePageView->undoManager()->registerUndo([self, item] {
      if (self)
        self->addDrawable(item);
    });
    m_notePageView->registUndoAction();
  }
  const DrawablePtr kept = item; // item may refer into the history's list
  const QRectF removed = m_history->removeDrawable(kept);
  repaintRect(removed);
  // A null rect means the item was not in the history, so the host hears of no removal.
  if (m_notePageView && !removed.isNull())
    m_notePageView->drawableRemoved(kept);
}

void SketchView::clearView() {
  if (m_notePageView) {
    m_notePageView->setSketched(true);
    m_notePageView->setPageEdited(true);
  }
  // The clear is an item covering the bounds, so undo removes it like any stroke.
  addDrawable(std::make_shared<const DrawClear>(boundingRect()));
  update();
}

void SketchView::reset() {
  repaintRect(m_history->reset());
}

const std::vector<DrawablePtr> &SketchView::drawables() const {
  return m_history->drawables();
}

void SketchView::appendTemp(const DrawPathPtr &piece) {
  repaintRect(m_history->appendTemp(piece));
}

void SketchView::setTempsOpacity(qreal opacity) {
  repaintRect(m_history->setTempsOpacity(opacity));
}

void SketchView::clearTemps() {
  repaintRect(m_history->clearTemps());
}

std::vector<DrawPathPtr> SketchView::takeTemps() {
  // Taking the pieces empties the history's frame, so the repaint rect is read first.
  repaintRect(m_history->tempsFrame());
  return m_history->takeTemps();
}

const std::vector<DrawPathPtr> &SketchView::temps() const {
  return m_history->temps();
}

void SketchView::repaintRect(const QRectF &rect) {
  // Empty rects, such as the null one from an unchanged opacity, schedule nothing.
  if (!rect.isEmpty())
    update(rect);
}
