#pragma once

#include <QPointer>

class QGraphicsObject;
class QGraphicsPixmapItem;
class QVariantAnimation;
class SketchView;

// The picture that dims the handwriting layer or brings it back: a copy of the
// layer's content over the page that fades out while growing to one and a half
// times its size (dimming: the layer drops to 0.3 at once) or fades in while
// shrinking from that size onto the layer (showing: the layer is at full
// strength once the picture has landed). One picture at a time: a new fade
// ends the running one where it is, so the layer ends as the last fade asked.
// The layer and the page are not owned; the picture is the page's child.
// Main thread.
class SketchGhost {
public:
  SketchGhost(SketchView *layer, QGraphicsObject *page);

  void fade(bool show);

private:
  void endRunningFade();

  SketchView *m_layer;
  QGraphicsObject *m_page;
  QPointer<QVariantAnimation> m_running;
  QGraphicsPixmapItem *m_picture = nullptr;
};
