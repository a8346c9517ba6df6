#pragma once

class QGraphicsObject;
class SketchView;

// The picture that dims the handwriting layer or brings it back: a copy of the
// layer's content over the page that fades out while growing to one and a half
// times its size (dimming: the layer drops to 0.3 at once) or fades in while
// shrinking from that size onto the layer (showing: the layer is at full
// strength once the picture has landed). The layer and the page are not
// owned. Main thread.
class SketchGhost {
public:
  SketchGhost(SketchView *layer, QGraphicsObject *page);

  void fade(bool show);

private:
  SketchView *m_layer;
  QGraphicsObject *m_page;
};
