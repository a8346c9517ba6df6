/*
 * A clipped title whose label is at least as wide as the frame. When the text is wider, a looping
 * animation slides the label's centre so the text swings from showing its left end to its right
 * end and back. measure recomputes the label width whenever the title or font changes, recentres
 * the label and restarts the swing if animating was on.
 */
#include "QNScrollTitleView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

QNScrollTitleView::QNScrollTitleView(const QRectF &frame, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_size(frame.size()), m_scroll(new QVariantAnimation(this)) {
  setPos(frame.topLeft());
  setFlag(ItemClipsToShape);
  setFlag(ItemClipsChildrenToShape);
  m_font.setPixelSize(16);
  // -1 repeats without end until stopAnimating or a new measure stops it.
  m_scroll->setLoopCount(-1);
  connect(m_scroll, &QVariantAnimation::valueChanged, this,
          [this](const QVariant &value) { setLabelCentreX(value.toReal()); });
  measure();
}

void QNScrollTitleView::setTitle(const QString &title) {
  m_title = title;
  measure();
}

void QNScrollTitleView::setFont(const QFont &font) {
  m_font = font;
  measure();
}

void QNScrollTitleView::setTextColor(const QColor &color) {
  m_textColor = color;
  update();
}

void QNScrollTitleView::measure() {
  const qreal textWidth = QFontMetricsF(m_font)
                              .boundingRect(QRectF(0, 0, 1000, m_size.height()),
                                            Qt::AlignLeft | Qt::AlignVCenter, m_title)
                              .width();
  // Rounded up and never narrower than the frame, so short titles sit centred.
  m_labelWidth = std::max(std::ceil(textWidth), m_size.width());
  m_scroll->stop();
  setLabelCentreX(m_size.width() / 2);
  if (m_animating)
    startAnimating();
}

void QNScrollTitleView::setLabelCentreX(qreal x) {
  m_labelCentreX = x;
  update();
}

int QNScrollTitleView::scrollDuration() const {
  if (m_labelWidth <= m_size.width())
    return 0;
  // 100 ms per point of overflow, at least 200: a 180-point label in a 120-point frame takes 6000
  // ms per there-and-back.
  return std::max(200, qRound((m_labelWidth - m_size.width()) * 100));
}

void QNScrollTitleView::startAnimating() {
  m_animating = true;
  m_scroll->stop();
  if (m_labelWidth <= m_size.width()) {
    setLabelCentreX(m_size.width() / 2);
    return;
  }
  const qreal start = m_labelWidth / 2;
  // In that example the centre goes 90, 30, 90: first the left edge at 0, then the right edge at
  // the frame's right edge, then back.
  m_scroll->setKeyValues({{0.0, start}, {0.5, m_size.width() - m_labelWidth / 2}, {1.0, start}});
  m_scroll->setDuration(scrollDuration());
  m_scroll->start();
}

void QNScrollTitleView::stopAnimating() {
  m_animating = false;
  m_scroll->stop();
  setLabelCentreX(m_size.width() / 2);
}

bool QNScrollTitleView::isScrolling() const {
  return m_scroll->state() == QAbstractAnimation::Running;
}

QRectF QNScrollTitleView::labelRect() const {
  return QRectF(m_labelCentreX - m_labelWidth / 2, 0, m_labelWidth, m_size.height());
}

QRectF QNScrollTitleView::boundingRect() const {
  return QRectF(QPointF(0, 0), m_size);
}

void QNScrollTitleView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->setRenderHint(QPainter::TextAntialiasing);
  painter->setClipRect(boundingRect(), Qt::IntersectClip);
  painter->setFont(m_font);
  painter->setPen(m_textColor);
  painter->drawText(labelRect(), Qt::AlignCenter, m_title);
}
