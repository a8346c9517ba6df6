/*
 * Builds the window around a scene of fixed point size and keeps that scene scaled to the
 * viewport. The constructor feeds the scene's after-event hook into the gesture relay, and the
 * input method's keyboard signals into keyboardDidChange, which keeps the keyboard frame in scene
 * points for pointOnKeyboard. setRootViewController hands the root widget to the scene, and
 * resizeEvent rescales on every size change.
 */
#include "QNWindow.h"

#include "WindowGestureRelay.h"
#include "WindowScene.h"
#include "common/QNAlertCenter.h"

#include <QGraphicsWidget>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethod>
#include <QPainter>
#include <QScreen>
#include <algorithm>

QNWindow::QNWindow(QWidget *parent)
    : QGraphicsView(parent), m_gestures(new WindowGestureRelay(this)) {
  auto *windowScene = new WindowScene(QRectF(QPointF(0, 0), QSizeF(pointSize)), this);
  // Every event the scene delivers is then shown to the relay, which is how it sees gestures
  // anywhere in the window.
  windowScene->setAfterEvent([this](QEvent *event) { m_gestures->eventDelivered(event); });
  setScene(windowScene);
  scene()->setBackgroundBrush(Qt::white);
  QNAlertCenter::sharedQNAlertCenter().setScene(scene());
  // This dark colour fills the letterbox bands outside the white scene.
  setBackgroundBrush(QColor(24, 20, 18));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                 QPainter::SmoothPixmapTransform);
  setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
  setWindowTitle(QStringLiteral("Quill"));
  resize(pointSize);

  QInputMethod *input = QGuiApplication::inputMethod();
  connect(input, &QInputMethod::keyboardRectangleChanged, this, &QNWindow::followInputMethod);
  connect(input, &QInputMethod::visibleChanged, this, &QNWindow::followInputMethod);
  // Read once at start, so a keyboard already shown is known before any change signal arrives.
  followInputMethod();
}

// The scene outlives the relay among the window's children: it must not show it events then.
QNWindow::~QNWindow() {
  static_cast<WindowScene *>(scene())->setAfterEvent({});
}

void QNWindow::followInputMethod() {
  const QInputMethod *input = QGuiApplication::inputMethod();
  keyboardDidChange(input->keyboardRectangle(), input->isVisible());
}

void QNWindow::keyboardDidChange(const QRectF &frameInWindow, bool visible) {
  // An empty rectangle counts as hidden even when the input method reports the keyboard visible.
  const bool shown = visible && !frameInWindow.isEmpty();
  m_keyboardShowing = shown && QRectF(rect()).contains(frameInWindow);
  // The window's own coordinates are the viewport's: the window has no frame.
  m_keyboardFrame = shown ? viewportTransform().inverted().mapRect(frameInWindow) : QRectF();
  Q_EMIT keyboardChanged();
}

bool QNWindow::pointOnKeyboard(const QPointF &point, const QGraphicsItem *view) const {
  const QPointF inWindow = view ? view->mapToScene(point) : point;
  return m_keyboardFrame.contains(inWindow);
}

void QNWindow::beginDoubleTapNotification() {
  m_gestures->setDoubleTapEnabled(true);
}

void QNWindow::endDoubleTapNotification() {
  m_gestures->setDoubleTapEnabled(false);
}

void QNWindow::beginLongPressNotification() {
  m_gestures->setLongPressEnabled(true);
}

void QNWindow::endLongPressNotification() {
  m_gestures->setLongPressEnabled(false);
}

void QNWindow::setRootViewController(QGraphicsWidget *controller) {
  if (controller == root)
    return;
  // The previous root is deleted even when the new controller is null.
  delete root;
  root = controller;
  if (!root)
    return;
  scene()->addItem(root);
  root->setGeometry(sceneRect());
}

void QNWindow::makeKeyAndVisible() {
  QSize size = pointSize;
  const QScreen *screen = QGuiApplication::primaryScreen();
  // The offscreen platform keeps the full point size, so its images come out at 768 by 1024.
  if (screen && QGuiApplication::platformName() != QLatin1String("offscreen")) {
    // 1920 by 1040 available gives room of 1766 by 957, and the window scales down to 717 by 957.
    const QSize room = screen->availableGeometry().size() * 0.92;
    if (room.width() < size.width() || room.height() < size.height())
      size.scale(room, Qt::KeepAspectRatio);
  }
  resize(size);
  show();
  activateWindow();
}

QImage QNWindow::snapshot() {
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  // Filled first, then flattened to RGB32 below, so no transparent pixels remain.
  image.fill(backgroundBrush().color());
  QPainter painter(&image);
  render(&painter);
  painter.end();
  return image.convertToFormat(QImage::Format_RGB32);
}

// fitInView keeps a margin of a few pixels; the point area should reach the
// window's edges.
void QNWindow::resizeEvent(QResizeEvent *event) {
  QGraphicsView::resizeEvent(event);
  const QSizeF room = viewport()->size();
  // The tighter axis wins: a 1000 by 1000 viewport gives min(1.302, 0.977) = 0.977, with bands
  // left and right.
  const qreal scale =
      std::min(room.width() / pointSize.width(), room.height() / pointSize.height());
  setTransform(QTransform::fromScale(scale, scale));
  centerOn(sceneRect().center());
}
