/*
 * Draws the page strip's knob and owns the bubble beside it, a child widget holding a background
 * picture, the page thumbnail and the page number. The bubble starts hidden, with a placeholder
 * picture and the number 1. setThumbeForIndex swaps its contents, and showThumbe shows it at once
 * or fades it out. No part takes mouse buttons, so presses go on to the strip beneath.
 */
#include "SlideBar.h"

#include "common/ValueAnimation.h"
#include "shell/ShellArtwork.h"

#include <QFont>
#include <QGraphicsPixmapItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsWidget>
#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr QRectF kThumbFrame(12, 8, 120, 150);
constexpr QRectF kIndexFrame(7, 155, 130, 30);
} // namespace

SlideBar::SlideBar(QGraphicsItem *parent)
    : QGraphicsObject(parent), m_bubble(new QGraphicsWidget(this)),
      m_thumb(new QGraphicsPixmapItem(m_bubble)),
      m_indexLabel(new QGraphicsSimpleTextItem(m_bubble)) {
  setAcceptedMouseButtons(Qt::NoButton);
  m_bubble->setAcceptedMouseButtons(Qt::NoButton);
  // The bubble's pointer tucks under the knob.
  m_bubble->setFlag(ItemStacksBehindParent);
  // Its right edge at x = 10 of the knob, centred on the knob's height.
  m_bubble->setGeometry(QRectF(
      QPointF(10 - kBubbleSize.width(), (kSize.height() - kBubbleSize.height()) / 2), kBubbleSize));
  auto *background = new QGraphicsPixmapItem(
      ShellArtwork::picture(QStringLiteral("navi_page_thumbnail_bg"), kBubbleSize), m_bubble);
  background->setZValue(-1);
  m_thumb->setPos(kThumbFrame.topLeft());
  m_thumb->setTransformationMode(Qt::SmoothTransformation);
  // This is a placeholder until a real thumbnail arrives; later null thumbnails keep whatever
  // picture is in place.
  setThumbPicture(ShellArtwork::picture(QStringLiteral("dialog_box_bg"), kThumbFrame.size()));
  QFont font;
  font.setPixelSize(16);
  m_indexLabel->setFont(font);
  m_indexLabel->setBrush(Qt::black);
  for (QGraphicsItem *item :
       {static_cast<QGraphicsItem *>(background), static_cast<QGraphicsItem *>(m_thumb),
        static_cast<QGraphicsItem *>(m_indexLabel)})
    item->setAcceptedMouseButtons(Qt::NoButton);
  setThumbeForIndex(QImage(), 0);
  m_bubble->setVisible(false);
}

QRectF SlideBar::boundingRect() const {
  return QRectF(QPointF(), kSize);
}

void SlideBar::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  const QPixmap knob = ShellArtwork::picture(QStringLiteral("navigation_slider_bar"), kSize);
  painter->drawPixmap(boundingRect(), knob, knob.rect());
}

QString SlideBar::indexText() const {
  return m_indexLabel->text();
}

void SlideBar::setThumbPicture(const QPixmap &picture) {
  m_thumb->setPixmap(picture);
  // The transform stretches any picture to the 120 by 150 frame, reading its size in
  // device-independent points, so a 240 by 300 picture scales by 0.5 each way. An empty picture
  // keeps the last transform.
  const QSizeF points = picture.deviceIndependentSize();
  if (!points.isEmpty())
    m_thumb->setTransform(QTransform::fromScale(kThumbFrame.width() / points.width(),
                                                kThumbFrame.height() / points.height()));
}

void SlideBar::setThumbeForIndex(const QImage &thumb, int index) {
  if (!thumb.isNull())
    setThumbPicture(QPixmap::fromImage(thumb));
  m_indexLabel->setText(QString::number(index + 1));
  const QRectF text = m_indexLabel->boundingRect();
  // The number is centred in kIndexFrame, at (72, 170), whatever its width.
  m_indexLabel->setPos(kIndexFrame.center() - text.center());
}

bool SlideBar::isThumbeShown() const {
  return m_bubble->isVisible();
}

void SlideBar::showThumbe(bool show) {
  // A running fade is stopped first; otherwise its last step would hide a bubble that was just
  // shown again.
  if (m_fade)
    m_fade->stop();
  if (show) {
    m_bubble->setOpacity(1);
    m_bubble->setVisible(true);
    return;
  }
  m_fade = animateValue(
      this, m_bubble->opacity(), 0, kFadeMs,
      [this](qreal opacity) { m_bubble->setOpacity(opacity); },
      [this] {
        m_bubble->setVisible(false);
        m_bubble->setOpacity(1);
      });
}
