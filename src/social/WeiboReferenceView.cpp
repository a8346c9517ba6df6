/*
 * Renders a quoted post inside a rounded plate. updateWithDataDictionary sizes the text label to
 * its measured height, shows the thumbnail when there is one and resizes the box, which runs
 * resizeEvent to put the picture under the text. heightWithData estimates the box's height from
 * the data alone, for sizing rows. A tap on the picture opens original_pic in a full-size preview.
 */
#include "WeiboReferenceView.h"

#include "AttributedLabel.h"
#include "RowLook.h"
#include "WeiboPost.h"
#include "common/ImageLoadView.h"
#include "common/QNImagePreView.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal kTextWidth = 300;
constexpr qreal kTextFont = 16;
constexpr qreal kPictureHeight = 130;
constexpr qreal kPictureGap = 5;
} // namespace

WeiboReferenceView::WeiboReferenceView(QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_textLabel(new AttributedLabel(QSizeF(kTextWidth, 30), this)),
      m_imageView(new ImageLoadView(QSizeF(180, kPictureHeight), this)) {
  m_textLabel->setPos(10, 10);
  m_textLabel->setFont(RowLook::systemFont(kTextFont));
  m_imageView->hide();
  m_imageView->setAction([this] {
    if (m_originalPic.isEmpty())
      return;
    auto *preview = new QNImagePreView;
    preview->setImageUrl(m_originalPic);
    preview->showFromView(m_imageView);
  });
  resize(kWidth, 50);
}

void WeiboReferenceView::updateWithDataDictionary(const QVariantMap &quoted) {
  const AttributedText text = WeiboPost::attributedText(quoted);
  const qreal textHeight =
      AttributedLabel::heightFor(text, kTextWidth, RowLook::systemFont(kTextFont));
  m_textLabel->setText(text);
  m_textLabel->setSize(QSizeF(kTextWidth, textHeight));
  const QString thumbnail = WeiboPost::text(quoted, QStringLiteral("thumbnail_pic"));
  m_originalPic = WeiboPost::text(quoted, QStringLiteral("original_pic"));
  m_imageView->setVisible(!thumbnail.isEmpty());
  qreal height = textHeight;
  if (!thumbnail.isEmpty()) {
    m_imageView->setImageUrl(thumbnail);
    height += kPictureHeight;
  }
  // The extra 20 adds margin around the content; a changed size re-runs resizeEvent, which moves
  // the picture under the new text height.
  resize(size().width(), height + 20);
}

qreal WeiboReferenceView::heightWithData(const QVariantMap &quoted) {
  qreal height = AttributedLabel::heightFor(WeiboPost::attributedText(quoted), kTextWidth,
                                            RowLook::systemFont(kTextFont));
  if (!WeiboPost::text(quoted, QStringLiteral("thumbnail_pic")).isEmpty())
    height += kPictureHeight + kPictureGap;
  // For example, 40 points of text and a picture give 40 + 130 + 5 + 30 = 205.
  return height + 30;
}

void WeiboReferenceView::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  // Centred between the sides, its top a little under the text.
  m_imageView->setPos((size().width() - m_imageView->size().width()) / 2,
                      m_textLabel->y() + m_textLabel->size().height() + kPictureGap);
}

void WeiboReferenceView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  // The quoted post's plate: a light rounded box with a small notch pointing up at the text
  // above it.
  const QRectF box = rect().adjusted(0.5, 6.5, -0.5, -0.5);
  QPainterPath plate;
  plate.addRoundedRect(box, 6, 6);
  QPainterPath notch;
  notch.moveTo(box.left() + 24, box.top() + 1);
  notch.lineTo(box.left() + 31, box.top() - 6);
  notch.lineTo(box.left() + 38, box.top() + 1);
  notch.closeSubpath();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(QPen(QColor(214, 216, 219), 1));
  painter->setBrush(QColor(242, 243, 245));
  // Uniting the paths draws a single outline, so no border line crosses the base of the notch.
  painter->drawPath(plate.united(notch));
}
