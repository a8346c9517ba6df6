/*
 * Draws a horizontal strip of picture buttons with captions, each kPitch wide. The strip scrolls
 * by dragging and animates to centre a tapped item while a selection frame slides beneath it.
 * setItems loads each item map's "image" and "selectedImage" pictures from the folder given at
 * construction, and the "selectedImage" picture is drawn while a press holds that button. The
 * press, move and release handlers share pressPosition, pressOffset, dragging and pressed to tell
 * a tap from a drag. A tap calls the delegate, then animates offset and frameCentre through two
 * QVariantAnimations.
 */
#include "QNScrollItemListView.h"

#include "QNScrollItemListViewDelegate.h"
#include "common/FolderPaths.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>

namespace {
constexpr qreal kPitch = 66;
constexpr qreal kButton = 50;
constexpr qreal kButtonLeft = 8;
constexpr qreal kButtonTop = 10;
constexpr qreal kCaptionTop = 60;
constexpr qreal kCaptionLeft = 5;
constexpr QSizeF kCaption(56, 20);
constexpr qreal kFrameCentreY = 35;
constexpr qreal kTapSlop = 10; // a press that moves less than this is a tap
constexpr int kFrameSlideMs = 250;
constexpr int kScrollMs = 300;
} // namespace

QNScrollItemListView::QNScrollItemListView(const QString &imageFolder, QGraphicsItem *parent)
    : QGraphicsWidget(parent), folder(imageFolder), scrollAnimation(new QVariantAnimation(this)),
      frameAnimation(new QVariantAnimation(this)) {
  // Clipping keeps buttons scrolled past either edge from drawing outside the strip.
  setFlag(ItemClipsToShape);
  setFlag(ItemClipsChildrenToShape);
  frameImage = picture(QStringLiteral("cam_lomo_selected.png"));
  frameCentre = QPointF(kPitch / 2, kFrameCentreY);
  scrollAnimation->setDuration(kScrollMs);
  scrollAnimation->setEasingCurve(QEasingCurve::OutCubic);
  connect(scrollAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
    offset = value.toReal();
    update();
  });
  frameAnimation->setDuration(kFrameSlideMs);
  connect(frameAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
    frameCentre = value.toPointF();
    update();
  });
}

QNScrollItemListView::~QNScrollItemListView() = default;

QImage QNScrollItemListView::picture(const QString &name) const {
  // Only plain file names are joined onto folder; any other name, or an empty one, gives a null
  // image that paint skips.
  if (name.isEmpty() || !isPlainFileName(name))
    return {};
  return QImage(resourcePathWithName(folder + QLatin1Char('/') + name));
}

void QNScrollItemListView::setItems(const QVariantList &items) {
  itemList = items;
  images.clear();
  pressedImages.clear();
  for (const QVariant &item : items) {
    const QVariantMap map = item.toMap();
    images.append(picture(map.value("image").toString()));
    pressedImages.append(picture(map.value("selectedImage").toString()));
  }
  // A shorter list can leave offset past the new end, so it is clamped again.
  offset = clampedOffset(offset);
  update();
}

void QNScrollItemListView::setSelectedIndex(int index) {
  selected = index;
  frameAnimation->stop();
  // Moves the frame at once, without animation: index 2 centres it at 66 * 2 + 33 = 165.
  frameCentre = QPointF(kPitch * index + kPitch / 2, kFrameCentreY);
  update();
}

QVariantMap QNScrollItemListView::selectedItem() const {
  return selected >= 0 && selected < itemList.size() ? itemList.at(selected).toMap()
                                                     : QVariantMap();
}

QRectF QNScrollItemListView::buttonRect(int index) const {
  return QRectF(kButtonLeft + kPitch * index - offset, kButtonTop, kButton, kButton);
}

qreal QNScrollItemListView::contentWidth() const {
  return kPitch * itemList.size();
}

qreal QNScrollItemListView::clampedOffset(qreal wanted) const {
  // Keeps offset between 0 and contentWidth minus the strip's width. When the content is narrower
  // than the strip, the max with 0 wins and the strip does not scroll. For example, 10 items (660)
  // in a 300 wide strip allow offsets from 0 to 360.
  return std::max<qreal>(0, std::min(wanted, contentWidth() - size().width()));
}

int QNScrollItemListView::indexAt(const QPointF &position) const {
  for (int i = 0; i < itemList.size(); ++i)
    if (buttonRect(i).contains(position))
      return i;
  return -1;
}

void QNScrollItemListView::choose(int index) {
  // The delegate runs before selected changes, so selectedItem() during the call still returns the
  // earlier item.
  if (listDelegate)
    listDelegate->ScrollItemListView(this, index);
  selected = index;
  const qreal centre = kPitch * index + kPitch / 2;
  scrollAnimation->stop();
  scrollAnimation->setStartValue(offset);
  // Scrolls so the chosen item sits mid-strip as far as the clamp allows: item 5 in a 300 wide
  // strip targets 363 - 150 = 213.
  scrollAnimation->setEndValue(clampedOffset(centre - size().width() / 2));
  scrollAnimation->start();
  frameAnimation->stop();
  frameAnimation->setStartValue(frameCentre);
  frameAnimation->setEndValue(QPointF(centre, kFrameCentreY));
  frameAnimation->start();
}

void QNScrollItemListView::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  // Stopping the scroll makes a drag start from wherever the animation left offset.
  scrollAnimation->stop();
  pressPosition = event->pos();
  pressOffset = offset;
  dragging = false;
  pressed = indexAt(event->pos());
  update();
}

void QNScrollItemListView::mouseMoveEvent(QGraphicsSceneMouseEvent *event) {
  const qreal moved = event->pos().x() - pressPosition.x();
  // Movement under kTapSlop keeps the press a tap. Once past it, the gesture stays a drag until
  // the next press, even if the pointer comes back.
  if (!dragging && std::abs(moved) < kTapSlop)
    return;
  dragging = true;
  // A drag clears the pressed highlight, and offset follows the pointer from its value at press,
  // clamped.
  pressed = -1;
  offset = clampedOffset(pressOffset - moved);
  update();
}

void QNScrollItemListView::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
  const int index = dragging ? -1 : indexAt(event->pos());
  // A tap needs the release to land on the same button the press hit; sliding onto a neighbour
  // within the slop selects nothing.
  const bool tapped = index >= 0 && index == pressed;
  pressed = -1;
  update();
  if (tapped)
    choose(index);
}

void QNScrollItemListView::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  offset = clampedOffset(offset);
}

void QNScrollItemListView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  const QRectF bounds = rect();
  painter->fillRect(bounds, QColor(0, 0, 0, 77));
  painter->setClipRect(bounds);
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->setRenderHint(QPainter::Antialiasing);
  QFont font = painter->font();
  font.setPixelSize(12);
  painter->setFont(font);
  painter->setPen(Qt::white);
  for (int i = 0; i < itemList.size(); ++i) {
    const QRectF button = buttonRect(i);
    // Buttons lying wholly outside the strip are skipped.
    if (button.right() < 0 || button.left() > bounds.right())
      continue;
    const QImage &shown =
        (i == pressed && !pressedImages.at(i).isNull()) ? pressedImages.at(i) : images.at(i);
    if (!shown.isNull())
      painter->drawImage(button, shown);
    const QRectF caption(QPointF(kPitch * i + kCaptionLeft - offset, kCaptionTop), kCaption);
    painter->drawText(caption, Qt::AlignCenter, itemList.at(i).toMap().value("title").toString());
  }
  if (!frameImage.isNull()) {
    const QSizeF frameSize = frameImage.deviceIndependentSize() / 2.0; // drawn at scale 2
    // frameCentre is in content coordinates, so offset is subtracted to place the frame on screen.
    const QPointF centre = frameCentre - QPointF(offset, 0);
    painter->drawImage(
        QRectF(centre - QPointF(frameSize.width(), frameSize.height()) / 2, frameSize), frameImage);
  }
}
