/*
 * Keeps a real widget over this item's scene rectangle, as a child of the first view's viewport,
 * and puts a painted snapshot in its place while the item moves or is covered. follow() makes
 * every decision: it moves the event filter to the current viewport, then either hides the widget
 * and repaints the snapshot, or reparents, places and shows the widget. freeze() grabs the
 * snapshot before any hide. The single-shot settle timer is restarted on each move, so the widget
 * stays hidden until kSettleMs pass without a move.
 */
#include "SceneWidgetOverlay.h"

#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QTimer>

SceneWidgetOverlay::SceneWidgetOverlay(QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_settle(new QTimer(this)) {
  // Without this flag Qt sends no ItemScenePositionHasChanged, so moves of the item or of a parent
  // would neither freeze the widget nor place it again.
  setFlag(ItemSendsScenePositionChanges);
  m_settle->setSingleShot(true);
  m_settle->setInterval(kSettleMs);
  connect(m_settle, &QTimer::timeout, this, &SceneWidgetOverlay::follow);
}

SceneWidgetOverlay::~SceneWidgetOverlay() {
  delete m_widget;
}

void SceneWidgetOverlay::setWidget(QWidget *widget) {
  if (m_widget == widget)
    return;
  // The overlay owns its widget, so the previous one is deleted rather than handed back.
  delete m_widget;
  m_widget = widget;
  if (widget)
    widget->hide();
  follow();
}

void SceneWidgetOverlay::setCovered(bool covered) {
  if (covered == m_covered)
    return;
  // The grab happens while the widget is still shown, so the snapshot keeps its current look.
  if (covered)
    freeze();
  m_covered = covered;
  follow();
}

bool SceneWidgetOverlay::isLive() const {
  return m_widget && m_widget->isVisible();
}

QImage SceneWidgetOverlay::snapshot() {
  if (isLive())
    m_snapshot = m_widget->grab().toImage();
  return m_snapshot;
}

void SceneWidgetOverlay::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  if (isLive())
    return;
  // Before any grab, plain white fills the item's place.
  if (m_snapshot.isNull())
    painter->fillRect(rect(), Qt::white);
  else
    painter->drawImage(rect(), m_snapshot);
}

QVariant SceneWidgetOverlay::itemChange(GraphicsItemChange change, const QVariant &value) {
  switch (change) {
  case ItemScenePositionHasChanged:
    // Moving: the snapshot moves with the scene until the item rests again.
    freeze();
    m_settle->start();
    break;
  case ItemVisibleHasChanged:
  case ItemSceneHasChanged:
    // A zero timer runs follow() from the event loop rather than inside the change notification.
    QTimer::singleShot(0, this, &SceneWidgetOverlay::follow);
    break;
  default:
    break;
  }
  return QGraphicsWidget::itemChange(change, value);
}

void SceneWidgetOverlay::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  follow();
}

bool SceneWidgetOverlay::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_watchedViewport && event->type() == QEvent::Resize) {
    follow();
    // A view that scales to its size sets its new transform only after its viewport has been
    // resized: follow again once it has.
    QTimer::singleShot(0, this, &SceneWidgetOverlay::follow);
  }
  return QGraphicsWidget::eventFilter(watched, event);
}

QWidget *SceneWidgetOverlay::viewport() const {
  if (!scene() || scene()->views().isEmpty())
    return nullptr;
  return scene()->views().first()->viewport();
}

void SceneWidgetOverlay::follow() {
  QWidget *port = viewport();
  if (port != m_watchedViewport) {
    if (m_watchedViewport)
      m_watchedViewport->removeEventFilter(this);
    m_watchedViewport = port;
    if (port)
      port->installEventFilter(this);
  }
  if (!m_widget)
    return;
  // An active settle timer means the item moved less than kSettleMs ago, so the snapshot still
  // stands in.
  const bool shown = port && isVisible() && !m_covered && !m_settle->isActive();
  if (!shown) {
    m_widget->hide();
    update();
    return;
  }
  auto *view = static_cast<QGraphicsView *>(port->parentWidget());
  // m11 is the horizontal scale: a view zoomed to 150% gives 1.5. It is emitted once, then again
  // only when it changes.
  const qreal scale = view->transform().m11();
  if (!qFuzzyCompare(scale, m_scale)) {
    m_scale = scale;
    Q_EMIT scaleChanged(scale);
  }
  if (m_widget->parentWidget() != port)
    m_widget->setParent(port);
  // Example: an item at scene (10, 20) sized 100×50, in an unscrolled view at scale 2, gives the
  // viewport rectangle (20, 40) sized 200×100.
  m_widget->setGeometry(view->viewportTransform().mapRect(sceneBoundingRect()).toRect());
  m_widget->show();
  // raise() puts the widget above its sibling widgets in the viewport.
  m_widget->raise();
}

void SceneWidgetOverlay::freeze() {
  if (isLive()) {
    m_snapshot = m_widget->grab().toImage();
    m_widget->hide();
    update();
  }
}
