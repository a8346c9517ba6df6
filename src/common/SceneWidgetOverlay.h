#pragma once

#include <QGraphicsWidget>
#include <QImage>
#include <QPointer>
#include <QWidget>

class QTimer;

// Shows a real widget over a scene instead of inside it: the widget is a
// child of the viewport of the scene's first view, placed over this item's
// scene rectangle and following it (through moves of any parent, the view's
// resizing and its scale, which it reports as scaleChanged so the widget can
// zoom its content to match). Widgets that render on their own (a web view)
// misbehave inside a QGraphicsProxyWidget: their input, pop-ups and painting
// assume a real window.
//
// A live widget lies over everything in the scene, so while the item moves
// (animations, drags) or a scene panel covers it, a snapshot of the widget is
// painted by the item instead; the widget comes back once the item has been
// still for a moment. The item owns the widget. Main thread only.
class SceneWidgetOverlay : public QGraphicsWidget {
  Q_OBJECT
public:
  static constexpr int kSettleMs = 120;

  explicit SceneWidgetOverlay(QGraphicsItem *parent = nullptr);
  ~SceneWidgetOverlay() override;

  void setWidget(QWidget *widget);
  QWidget *widget() const { return m_widget; }
  // A scene panel lies over the widget: the snapshot stands in until it goes.
  void setCovered(bool covered);
  bool isCovered() const { return m_covered; }
  // Whether the widget itself is shown now.
  bool isLive() const;
  // The view's scale: scene points to viewport pixels.
  qreal viewScale() const { return m_scale; }
  // The widget's current look (taken afresh while it is live).
  QImage snapshot();

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
  void scaleChanged(qreal scale);

protected:
  QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QWidget *viewport() const;
  // Places the widget and shows it or the snapshot, as the item's state asks.
  void follow();
  void freeze();

  QPointer<QWidget> m_widget;
  QPointer<QWidget> m_watchedViewport;
  QTimer *m_settle;
  QImage m_snapshot;
  qreal m_scale = 1;
  bool m_covered = false;
};
