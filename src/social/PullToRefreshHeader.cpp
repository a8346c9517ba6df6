/*
 * Draws the refresh header and keeps its spinner in step with the state. The list sets Normal,
 * Pulling or Loading and the last update time, and each change triggers a repaint. Everything is
 * drawn in a bottom band of kTriggerHeight, so a taller header shows only background above that
 * band.
 */
#include "PullToRefreshHeader.h"

#include "common/Localization.h"
#include "common/QNActivityIndicator.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

PullToRefreshHeader::PullToRefreshHeader(QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_spinner(new QNActivityIndicator(this)) {
  m_spinner->setColor(Qt::gray);
  m_spinner->hide();
}

void PullToRefreshHeader::setState(State state) {
  // Returning on an unchanged state keeps a running spinner from being restarted.
  if (state == m_state)
    return;
  m_state = state;
  m_spinner->setVisible(state == Loading);
  if (state == Loading)
    m_spinner->startAnimating();
  else
    m_spinner->stopAnimating();
  update();
}

void PullToRefreshHeader::setLastUpdated(const QDateTime &time) {
  m_lastUpdated = time;
  update();
}

QString PullToRefreshHeader::statusText() const {
  switch (m_state) {
  case Pulling:
    return localizedString(QStringLiteral("Release to refresh..."));
  case Loading:
    return localizedString(QStringLiteral("Loading..."));
  case Normal:
    break;
  }
  return localizedString(QStringLiteral("Pull down to refresh..."));
}

void PullToRefreshHeader::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  // The spinner sits at x 35, midway down the bottom band. This is the same spot as the arrow,
  // which paint leaves out while loading.
  m_spinner->setCenter(QPointF(35, size().height() - kTriggerHeight / 2));
}

void PullToRefreshHeader::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  const QRectF area = rect();
  painter->fillRect(area, QColor(226, 231, 237));
  const QRectF band(0, area.height() - kTriggerHeight, area.width(), kTriggerHeight);
  painter->setPen(QColor(87, 108, 137));
  QFont font;
  font.setPixelSize(13);
  font.setBold(true);
  painter->setFont(font);
  // With the 65-pixel band, the status line spans 12 to 35 pixels below the band's top, and the
  // update time spans 32 to 53.
  painter->drawText(band.adjusted(0, 12, 0, -30), Qt::AlignHCenter | Qt::AlignVCenter,
                    statusText());
  font.setBold(false);
  font.setPixelSize(12);
  painter->setFont(font);
  if (m_lastUpdated.isValid())
    painter->drawText(band.adjusted(0, 32, 0, -12), Qt::AlignHCenter | Qt::AlignVCenter,
                      localizedString(QStringLiteral("Last Updated: ")) +
                          QLocale().toString(m_lastUpdated, QLocale::ShortFormat));
  if (m_state == Loading)
    return;
  // The arrow, pointing down, or up once a release would refresh.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->translate(35, band.center().y());
  if (m_state == Pulling)
    painter->rotate(180);
  painter->setPen(QPen(QColor(87, 108, 137), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // Drawn around the origin, which has been moved to the band's centre: a 28-pixel shaft with its
  // head at the lower end before any rotation.
  painter->drawLine(QPointF(0, -14), QPointF(0, 14));
  painter->drawPolyline(QPolygonF({QPointF(-7, 7), QPointF(0, 14), QPointF(7, 7)}));
  painter->restore();
}
