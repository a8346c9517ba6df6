/*
 * A page widget that shows a photo and is moved, resized and rotated with the fingers. A new photo
 * is scaled, named and encoded to a temporary PNG on a worker. A photo read from a stored record
 * is loaded from the resource folder. touchesBegan follows up to two fingers, decides between
 * moving and resizing, and starts a hold timer that opens the menu. touchesMoved applies the
 * one-finger or two-finger gesture, and lifting a finger snaps the photo back onto the page.
 * Saving and cleanup wait for the worker's PNG write before they read the file.
 */
#include "PhotoWidget.h"

#include "EditMenuBar.h"
#include "NotePageView.h"
#include "PhotoFilterPanel.h"
#include "PhotoTipView.h"
#include "PhotoTool.h"
#include "WidgetFileName.h"
#include "WidgetFiles.h"
#include "common/DiagnosticLog.h"
#include "common/FolderPaths.h"
#include "common/GeometryHelpers.h"
#include "common/ImageHelpers.h"
#include "common/Localization.h"
#include "media/ImageFilterViewController.h"
#include "sketch/PopoverItem.h"
#include "social/ShareText.h"
#include "social/TwitterShareViewController.h"
#include "store/NoteBook.h"
#include "store/PhotoWidgetData.h"
#include "store/StoreFiles.h"
#include "store/StoredPicture.h"

#include <QClipboard>
#include <QFile>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <QtMath>

namespace {
constexpr qreal kLongestSide = 1000;
constexpr qreal kEmptySide = 50;
constexpr qreal kCorner = 50;
constexpr qreal kLargestDiagonal = 1500;
constexpr qreal kSmallestDiagonal = 100;
constexpr qreal kSnapMargin = 40;
constexpr qreal kLowestTop = 860;
constexpr int kHoldMs = 500;
constexpr qreal kHoldSlop = 10;
} // namespace

void PhotoWidget::registerKind() {
  registerWidgetClass(QStringLiteral("PhotoWidget"),
                      [](const WidgetData &data) -> NoteBookWidget * {
                        const auto *photo = dynamic_cast<const PhotoWidgetData *>(&data);
                        return photo ? new PhotoWidget(*photo) : nullptr;
                      });
}

PhotoWidget::PhotoWidget(const QImage &image, QGraphicsItem *parent)
    : NoteBookWidget(QRectF(), parent) {
  const QImage fitted = image.isNull() ? image : scaleImageToSize(image, kLongestSide);
  const QSizeF points = fitted.deviceIndependentSize();
  // A null or empty image leaves a 50 by 50 point box.
  setSize(points.isEmpty() ? QSizeF(kEmptySide, kEmptySide) : points);
  build();
  setImage(fitted);
}

PhotoWidget::PhotoWidget(const PhotoWidgetData &data, QGraphicsItem *parent)
    : NoteBookWidget(data.frame(), parent) {
  const QString name = data.photoName();
  // Only a plain file name is read. Any other name leaves the image null, which is logged below.
  if (isPlainFileName(name)) {
    m_imageFile = name;
    WidgetFileName::noteTaken(name);
    m_image = StoredPicture::read(StoreFiles::pathInFolder(resourcePath(), name));
  }
  if (m_image.isNull())
    QUILL_LOG_ERROR("photo: load", "picture", 0, name);
  build();
  setRotate(data.rotate());
}

PhotoWidget::~PhotoWidget() {
  // The destructor blocks until any unfinished picture write has ended.
  waitForPictureFile();
  EditMenuBar::hideMenuOf(this);
}

void PhotoWidget::build() {
  // The tip view and the hold timer are children of the widget. sizeChanged at the end sets the
  // centre origin and the tip's size.
  m_tipView = new PhotoTipView(size(), this);
  m_holdTimer = new QTimer(this);
  m_holdTimer->setSingleShot(true);
  m_holdTimer->setInterval(kHoldMs);
  connect(m_holdTimer, &QTimer::timeout, this, &PhotoWidget::openMenuFromHold);
  sizeChanged();
}

void PhotoWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  if (m_image.isNull())
    return;
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawImage(boundingRect(), m_image);
}

void PhotoWidget::sizeChanged() {
  // Rotation and scaling turn about the centre.
  setTransformOriginPoint(boundingRect().center());
  if (m_tipView)
    m_tipView->setSize(size());
  update();
}

void PhotoWidget::showPicture(const QImage &image) {
  m_image = image;
  update();
}

void PhotoWidget::setImage(const QImage &image) {
  // Only a widget without a file name gets a name and a write. A photo read from a record keeps
  // its file and is just shown.
  if (m_imageFile.isEmpty() && !image.isNull()) {
    m_imageFile = WidgetFileName::newName(QStringLiteral(".png"));
    // Encoding takes longer than a frame: a worker writes it.
    m_pictureWrite =
        QtConcurrent::run([path = temporaryPathWithName(m_imageFile), picture = image] {
          StoredPicture::writePng(path, picture);
        });
    // The record now carries a photo name, so its change is announced.
    recordChanged();
  }
  showPicture(image);
}

void PhotoWidget::waitForPictureFile() const {
  m_pictureWrite.waitForFinished();
}

void PhotoWidget::setNewImage(const QImage &image) {
  if (image.isNull())
    return;
  if (m_imageFile.isEmpty())
    m_imageFile = WidgetFileName::newName(QStringLiteral(".png"));
  // Waiting first keeps an earlier worker's write from landing after this one and replacing it.
  waitForPictureFile();
  // An older picture left in the temporary folder would be saved in place
  // of this one: without room for this one, the shown picture is saved.
  if (const QString temporary = temporaryPathWithName(m_imageFile);
      !StoredPicture::writePng(temporary, image))
    QFile::remove(temporary);
  // This flag makes the next save rewrite the photo's file.
  m_imageChanged = true;
  showPicture(image);
  recordChanged();
}

void PhotoWidget::setRotate(qreal radians) {
  m_rotate = radians;
  // Qt's positive rotation is clockwise on screen, as the stored angle is.
  setRotation(qRadiansToDegrees(radians));
}

qreal PhotoWidget::diagonal() const {
  return std::hypot(size().width(), size().height());
}

void PhotoWidget::setDiagonal(qreal diagonal) {
  const qreal now = this->diagonal();
  // An empty size cannot be scaled, and targets of 1 or less are ignored. For example, 300 by 400
  // (diagonal 500) with a target of 1000 becomes 600 by 800 around the same centre.
  if (now <= 0 || diagonal <= 1)
    return;
  const QPointF keep = center();
  setSize(size() * (diagonal / now));
  setCenter(keep);
}

void PhotoWidget::showTip(bool show) {
  m_tipView->setVisible(show);
}

void PhotoWidget::showMenuAtPoint(const QPointF &point) {
  if (isReadOnly() || !scene())
    return;
  const QPointer<PhotoWidget> self(this);
  // Each action holds a QPointer to the widget, so choosing an item after the widget was deleted
  // does nothing.
  auto item = [&](const char *key, void (PhotoWidget::*action)()) {
    return EditMenuBar::Item{localizedString(QLatin1String(key)), [self, action] {
                               if (self)
                                 (self.data()->*action)();
                             }};
  };
  EditMenuBar::sharedMenu()->showMenu(
      {item("FILTER", &PhotoWidget::filter), item("RESET", &PhotoWidget::reset),
       item("COPY", &PhotoWidget::copy1), item("DELETE", &PhotoWidget::delete1),
       item("SHARE", &PhotoWidget::share)},
      mapToScene(point), scene(), this);
}

void PhotoWidget::openMenuFromHold() {
  // The menu opens only if exactly one finger is still down: adding a second finger cancels the
  // hold.
  if (m_fingers.size() == 1)
    showMenuAtPoint(mapFromParent(m_holdStart));
}

void PhotoWidget::filter() {
  if (m_image.isNull() || !scene())
    return;
  PopoverItem *popover = PopoverItem::sharedPopover();
  popover->setContentItem(new PhotoFilterPanel(m_image, this),
                          ImageFilterViewController::popoverSize());
  const QPointF middle = mapToScene(boundingRect().center());
  // A 5 by 5 rectangle around the photo's centre is the popover's anchor.
  popover->presentFromRect(QRectF(middle - QPointF(2.5, 2.5), QSizeF(5, 5)), scene(), true);
  m_popOver = popover;
  // The single-shot connection lets only this dismissal clear m_popOver, and later uses of the
  // shared popover leave this widget alone.
  connect(
      popover, &PopoverItem::dismissed, this, [this] { m_popOver = nullptr; },
      Qt::SingleShotConnection);
}

PopoverItem *PhotoWidget::popOver() const {
  return m_popOver;
}

void PhotoWidget::dismissFilter() {
  if (m_popOver)
    m_popOver->dismiss(true);
  m_popOver = nullptr;
}

void PhotoWidget::filterController(ImageFilterViewController *, const QVariantMap &info) {
  // A missing or null filtered image changes nothing, but the popover is dismissed either way.
  const QImage filtered = info.value(QStringLiteral("kFilteredImage")).value<QImage>();
  if (!filtered.isNull())
    setNewImage(filtered);
  dismissFilter();
}

void PhotoWidget::filterControllerCanceled(ImageFilterViewController *) {
  dismissFilter();
}

void PhotoWidget::reset() {
  setRotate(0);
  if (!m_image.isNull()) {
    const QPointF keep = center();
    // The photo returns to its picture's own size. When it has a parent, the next line centres it
    // on the parent instead of the kept centre.
    setSize(m_image.deviceIndependentSize());
    setCenter(keep);
  }
  if (parentItem())
    setCenter(parentItem()->boundingRect().center());
}

void PhotoWidget::copy1() {
  QGuiApplication::clipboard()->setImage(m_image);
}

void PhotoWidget::delete1() {
  removeFromPage();
}

// The photo goes to the Twitter composer over the page's scene.
void PhotoWidget::share() {
  if (scene())
    (new TwitterShareViewController(ShareText::shortPost(), m_image))->show(scene());
}

NoteBookTool *PhotoWidget::toolForWidget() const {
  return PhotoTool::sharedPhotoTool();
}

WidgetDataPtr PhotoWidget::data() const {
  auto record = std::make_shared<PhotoWidgetData>();
  record->setCenter(center());
  record->setSize(size());
  record->setPhotoName(m_imageFile);
  record->setRotate(m_rotate);
  return record;
}

void PhotoWidget::addFilesToSave(PageSaveJob &job, int owner, const QString &resourceFolder) const {
  // The temporary file holds the newest picture; without it the shown one is written.
  waitForPictureFile();
  // m_imageChanged tells whether the file must be written. The fallback gives the temporary path
  // and the shown image.
  WidgetFiles::addToSave(job, owner, resourceFolder, m_imageFile, m_imageChanged,
                         {-1, {}, temporaryPathWithName(m_imageFile), {}, m_image});
}

QStringList PhotoWidget::dataToClean() const {
  // Off the page its files are deleted at the next save: the picture's write must be over first.
  if (!page())
    waitForPictureFile();
  return WidgetFiles::pathsToClean(m_imageFile);
}

void PhotoWidget::setActive(bool active) {
  NoteBookWidget::setActive(active);
  showTip(active);
  // Deactivating ends any gesture under way and hides this widget's menu.
  if (!active) {
    stopFollowing();
    EditMenuBar::hideMenuOf(this);
  }
}

void PhotoWidget::setReadOnly(bool readOnly) {
  NoteBookWidget::setReadOnly(readOnly);
  if (readOnly) {
    stopFollowing();
    EditMenuBar::hideMenuOf(this);
  }
}

QGraphicsItem *PhotoWidget::hitTest(const QPointF &point) {
  // A read-only photo takes no touches, so they pass to whatever is below it.
  return isReadOnly() ? nullptr : NoteBookWidget::hitTest(point);
}

int PhotoWidget::followed(int touchId) const {
  for (int i = 0; i < m_fingers.size(); ++i) {
    if (m_fingers[i].id == touchId)
      return i;
  }
  return -1;
}

void PhotoWidget::stopFollowing() {
  m_fingers.clear();
  m_resizing = false;
  m_holdTimer->stop();
}

void PhotoWidget::touchesBegan(const QList<ToolTouch> &touches) {
  if (isReadOnly())
    return;
  if (EditMenuBar::sharedMenu()->isMenuVisible())
    EditMenuBar::sharedMenu()->hideMenu();
  bool doubleTap = false;
  for (const ToolTouch &touch : touches) {
    // At most two fingers are followed, and a touch ID that is already followed is not added
    // again.
    if (m_fingers.size() < 2 && followed(touch.touchId) < 0)
      m_fingers.append({touch.touchId, touch.position});
    // A double tap opens the menu and, through doubleTap, keeps the hold timer from starting.
    if (touch.tapCount == 2) {
      doubleTap = true;
      showMenuAtPoint(mapFromParent(touch.position));
    }
  }
  m_resizing = false;
  m_holdTimer->stop();
  // Resizing and holding apply only to a single finger. With two fingers the touch is a pinch.
  if (m_fingers.size() != 1)
    return;
  const QPointF point = mapFromParent(m_fingers.first().position);
  const QSizeF box = size();
  // The grip zones are 50 points square at the top-left and bottom-right corners. On a 300 by 200
  // box, (280, 190) resizes while (280, 10) moves.
  m_resizing = (point.x() < kCorner && point.y() < kCorner) ||
               (point.x() + kCorner > box.width() && point.y() + kCorner > box.height());
  if (!doubleTap) {
    m_holdStart = m_fingers.first().position;
    m_holdTimer->start();
  }
}

void PhotoWidget::touchesMoved(const QList<ToolTouch> &touches) {
  if (isReadOnly() || m_fingers.isEmpty())
    return;
  QList<QPointF> now;
  bool moved = false;
  // now follows the order of m_fingers. A finger absent from this batch keeps its last position.
  for (const Finger &finger : std::as_const(m_fingers)) {
    QPointF position = finger.position;
    for (const ToolTouch &touch : touches) {
      if (touch.touchId == finger.id) {
        position = touch.position;
        moved = true;
      }
    }
    now.append(position);
  }
  if (!moved)
    return;
  // Moving more than 10 points from the start cancels the hold.
  if (m_holdTimer->isActive() && distanceBetweenPoints(now.first(), m_holdStart) > kHoldSlop)
    m_holdTimer->stop();
  if (m_fingers.size() == 1)
    moveOneFinger(m_fingers.first(), now.first());
  else
    moveTwoFingers(now[0], now[1]);
  // Positions are stored after the gesture, so the next move's changes are measured from these.
  for (int i = 0; i < m_fingers.size(); ++i)
    m_fingers[i].position = now[i];
}

void PhotoWidget::moveOneFinger(const Finger &finger, const QPointF &now) {
  if (!m_resizing) {
    const QPointF offset = now - finger.position;
    moveByOffset(offset.x(), offset.y());
    return;
  }
  // The photo grows as the finger moves away from its centre.
  const QPointF middle = center();
  // With the finger going from 100 to 130 points from the centre and a diagonal of 500,
  // setDiagonal gets 530.
  setDiagonal(distanceBetweenPoints(now, middle) - distanceBetweenPoints(finger.position, middle) +
              diagonal());
}

void PhotoWidget::moveTwoFingers(const QPointF &aNow, const QPointF &bNow) {
  const QPointF aBefore = m_fingers[0].position, bBefore = m_fingers[1].position;
  const QPointF offset = (aNow + bNow) / 2 - (aBefore + bBefore) / 2;
  moveByOffset(offset.x(), offset.y());
  const qreal delta = distanceBetweenPoints(aNow, bNow) - distanceBetweenPoints(aBefore, bBefore);
  const qreal now = diagonal();
  // The photo grows only while its diagonal is at most 1500 and shrinks only while it is at least
  // 100, so one step may pass a limit slightly.
  if ((delta > 0 && now <= kLargestDiagonal) || (delta < 0 && now >= kSmallestDiagonal))
    setDiagonal(now + delta);
  // Directions are anticlockwise on screen and the rotation is clockwise, hence the minus.
  const qreal turned = angleBetweenPoints(aNow, bNow) - angleBetweenPoints(aBefore, bBefore);
  setRotate(m_rotate - turned);
}

void PhotoWidget::touchesEnded(const QList<ToolTouch> &touches) {
  for (const ToolTouch &touch : touches) {
    const int index = followed(touch.touchId);
    if (index < 0)
      continue;
    // The photo snaps back onto the page each time a followed finger lifts.
    snapToPage();
    m_fingers.removeAt(index);
    m_holdTimer->stop();
  }
}

void PhotoWidget::touchesCancelled(const QList<ToolTouch> &touches) {
  for (const ToolTouch &touch : touches) {
    const int index = followed(touch.touchId);
    if (index >= 0) {
      // Cancelled fingers stop being followed without a snap.
      m_fingers.removeAt(index);
      m_holdTimer->stop();
    }
  }
}

void PhotoWidget::snapToPage() {
  const qreal width = page() ? page()->boundingRect().width() : 757;
  const QRectF box = mapRectToParent(boundingRect());
  QPointF shift;
  // Forty points stay on the page on each side, and the top stays at or above 860. On a 600-point
  // page, a left edge at 580 shifts by 600 − 40 − 580 = −20.
  if (box.left() > width - kSnapMargin)
    shift.setX(width - kSnapMargin - box.left());
  if (box.right() < kSnapMargin)
    shift.setX(kSnapMargin - box.right());
  if (box.bottom() < kSnapMargin)
    shift.setY(kSnapMargin - box.bottom());
  if (box.top() > kLowestTop)
    shift.setY(kLowestTop - box.top());
  if (!shift.isNull())
    setCenter(center() + shift);
}
