/*
 * Runs a fade as a snapshot of the layer's content placed over the page. fade ends any previous
 * fade, builds the picture and animates its opacity and scale. The animation's end handler deletes
 * the picture and, when showing, restores the layer. m_running and m_picture hold the one live
 * fade.
 */
#include "SketchGhost.h"

#include "common/ValueAnimation.h"
#include "sketch/SketchView.h"

#include <QGraphicsPixmapItem>
#include <QVariantAnimation>

namespace {
constexpr int kFadeMs = 300;
constexpr qreal kGrownScale = 1.5;
constexpr qreal kDimmed = 0.3;
} // namespace

SketchGhost::SketchGhost(SketchView *layer, QGraphicsObject *page) : m_layer(layer), m_page(page) {}

void SketchGhost::fade(bool show) {
  endRunningFade();
  auto *picture = new QGraphicsPixmapItem(QPixmap::fromImage(m_layer->contentImage()), m_page);
  picture->setZValue(1e9);
  picture->setPos(m_layer->pos());
  picture->setTransformOriginPoint(m_layer->boundingRect().center());
  picture->setAcceptedMouseButtons(Qt::NoButton);
  picture->setOpacity(show ? 0 : 1);
  picture->setScale(show ? kGrownScale : 1);
  m_picture = picture;
  if (!show)
    m_layer->setOpacity(kDimmed);
  m_running = animateValue(
      m_page, show ? 0 : 1, show ? 1 : 0, kFadeMs,
      [picture](qreal t) {
        picture->setOpacity(t);
        // At t = 0 the scale is 1.5 and at t = 1 it is 1. Showing (0 to 1) therefore shrinks onto
        // the layer, and dimming (1 to 0) grows away from it.
        picture->setScale(kGrownScale - (kGrownScale - 1) * t);
      },
      [this, show] {
        endRunningFade();
        if (show)
          m_layer->setOpacity(1);
      });
}

// A stopped fade does not finish: its end, which would bring the layer back, never runs.
void SketchGhost::endRunningFade() {
  if (m_running)
    m_running->stop();
  delete std::exchange(m_picture, nullptr);
}
