#pragma once

#include <QGraphicsScene>
#include <functional>

// The window's scene: after delivering each event as any scene does, it shows the event to
// afterEvent, so the window can watch every touch without taking one.
class WindowScene : public QGraphicsScene {
  Q_OBJECT
public:
  using Watcher = std::function<void(QEvent *)>;

  WindowScene(const QRectF &sceneRect, QObject *parent = nullptr);

  void setAfterEvent(Watcher watcher) { m_afterEvent = std::move(watcher); }

protected:
  bool event(QEvent *event) override;

private:
  Watcher m_afterEvent;
};
