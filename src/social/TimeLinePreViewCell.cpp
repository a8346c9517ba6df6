/*
 * Implements the post row: fixed child parts, and a press held still for kLongPressMs that lifts a
 * snapshot of the row to be dragged. Presses reach the row directly or, through sceneEventFilter,
 * from its children; both routes feed pressAt, moveTo and release. The single-shot timer fires
 * longPressed, which creates the ExtractedPhoto in the scene. dropPhoto announces it and forgets
 * it, so the row holds at most one lifted picture at a time.
 */
#include "TimeLinePreViewCell.h"

#include "AttributedLabel.h"
#include "ExtractedPhoto.h"
#include "RowLook.h"
#include "common/ExcerptNotifications.h"
#include "common/GeometryHelpers.h"
#include "common/ImageLoadView.h"
#include "common/NotificationCenter.h"
#include "common/QNButton.h"
#include "common/UsageAnalytics.h"
#include "common/ViewHelpers.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QTimer>

namespace {
// Above the drawer and the clips flying onto the page.
constexpr qreal kLiftedZ = 3000;
// Vertical gap between the bottom of the text label and the top of the picture.
constexpr qreal kPictureGap = 5;

// Listeners get the photo as a QObject pointer under the shared key.
QVariantMap photoInfo(ExtractedPhoto *photo) {
  return {{kWeiboPreViewCellExtractedPhotoKey, QVariant::fromValue<QObject *>(photo)}};
}
} // namespace

TimeLinePreViewCell::TimeLinePreViewCell(const QString &reuseIdentifier, QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_identifier(reuseIdentifier),
      m_userHeaderView(new ImageLoadView(QSizeF(50, 50), this)),
      m_userNickLabel(new QGraphicsSimpleTextItem(this)),
      m_weiboContentLabel(new AttributedLabel(QSizeF(kTextWidth, 30), this)),
      m_imageView(new ImageLoadView(QSizeF(kPictureWidth, kPictureHeight), this)),
      m_timeLabel(new QGraphicsSimpleTextItem(this)), m_extract(RowLook::newExtractButton(this)),
      m_pressTimer(new QTimer(this)) {
  // Filtering child events lets sceneEventFilter see presses that land on the avatar, text,
  // picture or button.
  setAcceptedMouseButtons(Qt::LeftButton);
  setFiltersChildEvents(true);
  m_userHeaderView->setPos(15, 16);
  m_userNickLabel->setPos(80, 12);
  m_userNickLabel->setFont(RowLook::systemFont(16, true));
  m_weiboContentLabel->setPos(80, 40);
  m_weiboContentLabel->setFont(RowLook::systemFont(kTextFontSize));
  // The picture stays hidden until a subclass shows it for a post that has one.
  m_imageView->hide();
  m_timeLabel->setFont(RowLook::systemFont(12));
  m_timeLabel->setBrush(RowLook::kGrey);
  connect(m_extract, &QNButton::clicked, this, &TimeLinePreViewCell::extract);
  m_pressTimer->setSingleShot(true);
  m_pressTimer->setInterval(kLongPressMs);
  connect(m_pressTimer, &QTimer::timeout, this, &TimeLinePreViewCell::longPressed);
  // Height 44 holds only until the table resizes the row to its computed height.
  resize(kDefaultWidth, 44);
}

// The field is cleared by dropPhoto, so only a picture still lifted is deleted here; a dropped one
// is left to whoever handled the done notification.
TimeLinePreViewCell::~TimeLinePreViewCell() {
  delete m_extractedPhoto;
}

void TimeLinePreViewCell::updateWithDataDictionary(const QVariantMap &) {
  // On reuse, a picture still lifted is deleted without a done notification, and a pending long
  // press is cancelled.
  delete m_extractedPhoto;
  m_pressTimer->stop();
  setSelected(false);
}

qreal TimeLinePreViewCell::heightForContent(const QVariantMap &) {
  return 40;
}

void TimeLinePreViewCell::extract() {
  NotificationCenter::defaultCenter().postNotification(
      kWebviewExtractTextNotification, this,
      {{kExcerptTextKey, m_weiboText}, {kExcerptPositionKey, mapToScene(rect().center())}});
  UsageAnalytics::shared().event(QStringLiteral("grabText_weibo"));
}

QImage TimeLinePreViewCell::imageFromView() {
  // The extract button is hidden only for the snapshot, and its earlier visibility is restored
  // rather than forced on.
  const bool shown = m_extract->isVisible();
  m_extract->hide();
  // The global helper renders the widget; this member only wraps it.
  const QImage image = ::imageFromView(this);
  m_extract->setVisible(shown);
  return image;
}

void TimeLinePreViewCell::setSelected(bool selected) {
  // Skips the repaint when the state does not change.
  if (selected == m_selected)
    return;
  m_selected = selected;
  update();
}

void TimeLinePreViewCell::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  RowLook::paintGround(painter, rect(), m_selected);
}

void TimeLinePreViewCell::setContentText(const AttributedText &text) {
  m_weiboContentLabel->setText(text);
  // The label height comes from laying the text out at the fixed 320-point width; the picture then
  // moves under the new bottom.
  m_weiboContentLabel->setSize(QSizeF(
      kTextWidth, AttributedLabel::heightFor(text, kTextWidth, m_weiboContentLabel->font())));
  placePicture();
}

void TimeLinePreViewCell::placePicture() {
  // For example, a label at y 40 that is 60 high puts the picture top at 105; in a 420-wide row it
  // sits at x (420 - 180) / 2 = 120.
  const qreal top = m_weiboContentLabel->y() + m_weiboContentLabel->size().height() + kPictureGap;
  m_imageView->setPos((size().width() - kPictureWidth) / 2, top);
}

void TimeLinePreViewCell::layoutParts() {
  const QSizeF bounds = size();
  // The time line keeps 25 points above the bottom edge, and the extract button keeps to the
  // top-right corner.
  m_timeLabel->setPos(80, bounds.height() - 25);
  m_extract->setPos(bounds.width() - m_extract->size().width(), 0);
  placePicture();
}

void TimeLinePreViewCell::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  layoutParts();
}

void TimeLinePreViewCell::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  pressAt(event->pos());
}

void TimeLinePreViewCell::mouseMoveEvent(QGraphicsSceneMouseEvent *event) {
  moveTo(event->scenePos(), event->pos());
}

void TimeLinePreViewCell::mouseReleaseEvent(QGraphicsSceneMouseEvent *) {
  release();
}

// Losing the grab, as when the table takes the touch to scroll, counts as a release and drops any
// lifted picture.
void TimeLinePreViewCell::ungrabMouseEvent(QEvent *event) {
  QGraphicsWidget::ungrabMouseEvent(event);
  release();
}

bool TimeLinePreViewCell::sceneEventFilter(QGraphicsItem *watched, QEvent *event) {
  // A press on the picture or on a link is the picture's or the link's, but holding it still
  // lifts the row.
  const auto scenePos = [event] {
    return static_cast<QGraphicsSceneMouseEvent *>(event)->scenePos();
  };
  // A press is only noted and still reaches the child. A move is consumed only while a picture is
  // lifted, and a release only when it drops one.
  switch (event->type()) {
  case QEvent::GraphicsSceneMousePress:
    // Mapped into row coordinates so m_pressPoint uses the same frame as direct presses.
    pressAt(mapFromScene(scenePos()));
    return false;
  case QEvent::GraphicsSceneMouseMove:
    return moveTo(scenePos(), mapFromScene(scenePos()));
  case QEvent::GraphicsSceneMouseRelease:
    return release();
  default:
    return QGraphicsWidget::sceneEventFilter(watched, event);
  }
}

void TimeLinePreViewCell::pressAt(const QPointF &point) {
  m_pressPoint = point;
  m_pressTimer->start();
}

bool TimeLinePreViewCell::moveTo(const QPointF &scenePoint, const QPointF &point) {
  // Before a lift, moving more than 10 points from the press cancels the long press, and false
  // lets the event carry on to the child or table.
  if (!m_extractedPhoto) {
    if (distanceBetweenPoints(point, m_pressPoint) > kPressSlop)
      m_pressTimer->stop();
    return false;
  }
  // The photo moves by the scene delta since the last move; a touch going from (100, 200) to (103,
  // 190) moves it by (3, -10).
  moveByOffset(m_extractedPhoto, scenePoint - m_touchLocation);
  m_touchLocation = scenePoint;
  NotificationCenter::defaultCenter().postNotification(kWeiboPreViewCellExtractPhotoMovedNotifi,
                                                       this, photoInfo(m_extractedPhoto));
  return true;
}

bool TimeLinePreViewCell::release() {
  m_pressTimer->stop();
  return dropPhoto();
}

void TimeLinePreViewCell::longPressed() {
  // The button and the text's links take their own presses.
  const QPointF press = m_pressPoint;
  if (containsPoint(m_extract, press, this) || containsPoint(m_weiboContentLabel, press, this))
    return;
  // Without a scene there is nowhere to put the lifted picture.
  if (!scene())
    return;
  // The snapshot is drawn unselected, then the row's selection is put back.
  const bool selected = m_selected;
  setSelected(false);
  auto *photo = new ExtractedPhoto(imageFromView());
  setSelected(selected);
  scene()->addItem(photo);
  photo->setZValue(kLiftedZ);
  // Centres the lifted picture on the row's centre in the scene.
  photo->setPos(mapToScene(rect().center()) - photo->boundingRect().center());
  photo->lift();
  m_extractedPhoto = photo;
  // The first drag delta is measured from the original press point, not from the row's centre.
  m_touchLocation = mapToScene(press);
}

bool TimeLinePreViewCell::dropPhoto() {
  if (!m_extractedPhoto)
    return false;
  // The field is cleared before notifying, so the row neither moves nor deletes the picture
  // afterwards; true tells the caller the release was consumed.
  ExtractedPhoto *photo = m_extractedPhoto;
  m_extractedPhoto = nullptr;
  NotificationCenter::defaultCenter().postNotification(kWeiboPreViewCellExtractPhotoDoneNotifi,
                                                       this, photoInfo(photo));
  UsageAnalytics::shared().event(QStringLiteral("grabWeibo"));
  return true;
}
