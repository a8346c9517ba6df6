/*
 * Runs the screenshot selection as one shared tool. activate lays a ScreenShotMask over the
 * delegate's editing view, and the mask feeds touches to touchesBegan, touchesMoved and
 * touchesEnded, which create, move or resize a single ScreenShotView. That view is kept across
 * activations and reparented to whichever editing view is current. A release shows the edit menu,
 * whose four entries call back through the shared instance, and each action crops getSelectedImage
 * from a render of the editing view. Only one finger is tracked at a time, in m_trackingTouch, and
 * the three mode flags say what its drag does.
 */
#include "ScreenShotTool.h"

#include "EditMenuBar.h"
#include "ScreenShotMask.h"
#include "ScreenShotView.h"
#include "common/ExcerptNotifications.h"
#include "common/Localization.h"
#include "common/NotificationCenter.h"
#include "common/SceneWidgetOverlay.h"
#include "common/ViewHelpers.h"
#include "media/PictureAlbumSaver.h"
#include "sketch/NoteBookToolDelegate.h"
#include "social/ShareText.h"
#include "social/TwitterShareViewController.h"

#include <QClipboard>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QLineF>

namespace {
// Above the drawer, below widgets flying in.
constexpr qreal kMaskZ = 1500;
// imageFromView's scale.
constexpr qreal kPictureScale = 2;
} // namespace

// A function-local static, built on the first call; the private constructor makes it the only
// instance.
ScreenShotTool *ScreenShotTool::sharedScreenShotTool() {
  static ScreenShotTool tool;
  return &tool;
}

// Null when there is no delegate or it gives no view, and every caller then does nothing.
QGraphicsObject *ScreenShotTool::editingView() {
  return toolDelegate() ? toolDelegate()->viewForEdit(this) : nullptr;
}

ScreenShotView *ScreenShotTool::screenShotView() const {
  return m_view;
}

ScreenShotMask *ScreenShotTool::mask() const {
  return m_mask;
}

bool ScreenShotTool::isRectangleShown() const {
  return m_view && m_view->isVisible();
}

void ScreenShotTool::activate() {
  QGraphicsObject *view = editingView();
  if (!view)
    return;
  // A child of the editing view with the view's own bounds, so it covers the editor and moves with
  // it.
  m_mask = new ScreenShotMask(this, view->boundingRect(), view);
  m_mask->setZValue(kMaskZ);
  coverOverlays(true);
}

void ScreenShotTool::deactivate() {
  // The mask may be handling the touch that switched the tool off.
  if (m_mask) {
    m_mask->hide();
    // Hiding stops further events at once; the deletion waits for the event loop.
    m_mask->deleteLater();
  }
  m_mask = nullptr;
  coverOverlays(false);
  clear();
}

void ScreenShotTool::clear() {
  m_trackingTouch.reset();
  removeRectangle();
}

void ScreenShotTool::removeRectangle() {
  if (!m_view)
    return;
  EditMenuBar::hideMenuOf(m_view);
  m_view->hide();
}

void ScreenShotTool::coverOverlays(bool cover) {
  if (!cover) {
    for (const QPointer<SceneWidgetOverlay> &overlay : std::as_const(m_covered)) {
      if (overlay)
        overlay->setCovered(false);
    }
    m_covered.clear();
    return;
  }
  QGraphicsObject *view = editingView();
  if (!view || !view->scene())
    return;
  // Every item in the scene is checked, not only the editing view's children.
  for (QGraphicsItem *item : view->scene()->items()) {
    auto *overlay = qobject_cast<SceneWidgetOverlay *>(item->toGraphicsObject());
    // One covered by a panel of its own stays as that panel leaves it.
    if (overlay && !overlay->isCovered()) {
      overlay->setCovered(true);
      m_covered.append(overlay);
    }
  }
}

void ScreenShotTool::touchesBegan(const QList<ToolTouch> &touches) {
  QGraphicsObject *view = editingView();
  // A new touch while a finger is tracked is ignored, and only the first touch of the list is
  // used.
  if (m_trackingTouch || touches.isEmpty() || !view)
    return;
  m_moving = m_resizing = m_creating = false;
  const ToolTouch &touch = touches.first();
  m_trackingTouch = touch.touchId;
  m_startPoint = touch.position;
  const QRectF start(m_startPoint, QSizeF(kStartSide, kStartSide));
  if (!m_view) {
    m_view = new ScreenShotView(start);
    m_view->setZValue(kMaskZ + 1);
    m_view->hide();
  }
  // Kept from an editor that has since gone off screen.
  if (m_view->parentItem() != view) {
    m_view->hide();
    m_view->setParentItem(view);
  }
  if (isRectangleShown()) {
    const QRectF frame = m_view->frame();
    // With a 100 by 60 frame at (10,10), a touch at (95,55) is inside at (85,45); 105 > 100 and 65
    // > 60, so it resizes, while a touch at (50,30) moves it.
    if (frame.contains(m_startPoint)) {
      const QPointF inside = m_startPoint - frame.topLeft();
      const bool corner =
          inside.x() + kResizeCorner > frame.width() && inside.y() + kResizeCorner > frame.height();
      (corner ? m_resizing : m_moving) = true;
    } else {
      // The editor switches the tool off; the rectangle goes with it.
      NotificationCenter::defaultCenter().postNotification(kScreenShotToolCanceledNotification,
                                                           this);
    }
    // No mode flag is set on a touch outside, so the finger is tracked but its moves change
    // nothing.
    return;
  }
  m_creating = true;
  // A new selection starts as a 5 by 5 frame at the touch and stays hidden until the drag passes
  // kShowDistance.
  m_view->setFrame(start);
}

void ScreenShotTool::touchesMoved(const QList<ToolTouch> &touches) {
  if (!m_view)
    return;
  for (const ToolTouch &touch : touches) {
    if (touch.touchId != m_trackingTouch)
      continue;
    const QRectF frame = m_view->frame();
    const QPointF step = touch.position - touch.previousPosition;
    if (m_creating) {
      // Dragging up or left gives a negative size; from (50,50) to (20,40) this is -30 by -10,
      // which setFrame normalizes to 30 by 10 at (20,40).
      m_view->setFrame(QRectF(m_startPoint, touch.position));
      if (!isRectangleShown() && QLineF(m_startPoint, touch.position).length() > kShowDistance)
        m_view->show();
    } else if (m_moving) {
      // Each sample's own step is added, so the frame follows the finger without reference to the
      // start point.
      m_view->setFrame(frame.translated(step));
    } else if (m_resizing) {
      // At least a point each way, so the corner stays bottom-right.
      m_view->setFrame(QRectF(frame.topLeft(), QSizeF(std::max(1.0, frame.width() + step.x()),
                                                      std::max(1.0, frame.height() + step.y()))));
    }
  }
}

void ScreenShotTool::touchesEnded(const QList<ToolTouch> &touches) {
  for (const ToolTouch &touch : touches) {
    if (touch.touchId == m_trackingTouch) {
      // Every release of the tracked finger shows the menu, after a move or resize too.
      m_trackingTouch.reset();
      showMenu();
    }
  }
}

void ScreenShotTool::touchesCancelled(const QList<ToolTouch> &touches) {
  for (const ToolTouch &touch : touches) {
    if (touch.touchId == m_trackingTouch)
      m_trackingTouch.reset();
  }
}

// A release before the rectangle showed leaves nothing to point at: no menu then.
void ScreenShotTool::showMenu() {
  if (!isRectangleShown() || !m_view->scene())
    return;
  // Each entry calls its action on the shared instance instead of capturing this.
  auto item = [](const char *key, void (ScreenShotTool::*action)()) {
    return EditMenuBar::Item{localizedString(QLatin1String(key)),
                             [action] { (sharedScreenShotTool()->*action)(); }};
  };
  const QRectF frame = m_view->mapRectToScene(m_view->boundingRect());
  EditMenuBar::sharedMenu()->showMenu(
      {item("EXTRACT", &ScreenShotTool::extract), item("SAVE", &ScreenShotTool::store),
       item("COPY", &ScreenShotTool::copy1), item("SHARE", &ScreenShotTool::share)},
      QPointF(frame.center().x(), frame.top()), m_view->scene(), m_view);
}

QImage ScreenShotTool::getSelectedImage() {
  QGraphicsObject *view = editingView();
  if (!view || !isRectangleShown())
    return {};
  m_view->hide();
  const QImage whole = imageFromView(view);
  m_view->show();
  // The frame is in the editing view's coordinates, so taking away the bounds' top-left gives its
  // offset into the render, which is then scaled by 2. For example, a frame (30,40,100,50) with
  // bounds at the origin becomes pixels (60,80,200,100).
  const QRectF frame = m_view->frame().translated(-view->boundingRect().topLeft());
  const QRect pixels(
      QRectF(frame.topLeft() * kPictureScale, frame.size() * kPictureScale).toAlignedRect());
  QImage picture =
      whole.copy(pixels.intersected(whole.rect())).convertToFormat(QImage::Format_RGB32);
  // A ratio of 2 gives the picture the rectangle's size in points.
  picture.setDevicePixelRatio(kPictureScale);
  return picture;
}

void ScreenShotTool::extract() {
  QGraphicsObject *view = editingView();
  const QImage picture = getSelectedImage();
  if (!view || picture.isNull())
    return;
  // The frame goes out mapped from the editing view to scene coordinates.
  const QRectF frameInWindow = view->mapRectToScene(m_view->frame());
  NotificationCenter::defaultCenter().postNotification(
      kScreenShotToolExtractNotification, this,
      {{kExcerptImageKey, picture}, {kExcerptFrameInWindowKey, frameInWindow}});
}

void ScreenShotTool::store() {
  const QImage picture = getSelectedImage();
  if (picture.isNull())
    return;
  PictureAlbumSaver::saveWithNotice(picture);
  showMenu();
}

void ScreenShotTool::copy1() {
  const QImage picture = getSelectedImage();
  if (picture.isNull())
    return;
  QGuiApplication::clipboard()->setImage(picture);
  showMenu();
}

void ScreenShotTool::share() {
  const QImage picture = getSelectedImage();
  // The composer is made with new and shown in the selection's scene; no pointer to it is kept
  // here.
  if (!picture.isNull() && m_view->scene())
    (new TwitterShareViewController(ShareText::shortPost(), picture))->show(m_view->scene());
}
