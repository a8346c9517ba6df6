/*
 * Delivers each event as the scene does, then shows it to the watcher unchanged.
 */
#include "WindowScene.h"

WindowScene::WindowScene(const QRectF &sceneRect, QObject *parent)
    : QGraphicsScene(sceneRect, parent) {}

bool WindowScene::event(QEvent *event) {
  const bool handled = QGraphicsScene::event(event);
  if (m_afterEvent)
    m_afterEvent(event);
  return handled;
}
