/*
 * Draws a dark list of grab sources plus a closing row pinned to the bottom, and turns taps into
 * drawer actions. rowRect defines each row's place in scene coordinates, and rowAt, paint and the
 * mouse handlers all go through it. Selecting a row jumps the drawer to that row's stack and runs
 * the source's action when the stack is empty. Web-address notifications select row 0 and are
 * re-posted for the browser to open.
 */
#include "SourceListViewController.h"

#include "QNDrawerViewController.h"
#include "common/ExcerptNotifications.h"
#include "common/Localization.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {
const QColor kCaption = QColor::fromRgbF(0.941, 0.941, 0.941);
} // namespace

SourceListViewController::SourceListViewController(QList<GrabSource> sources, QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_sources(std::move(sources)) {
  resize(kWidth, 1024);
  m_openObservation = NotificationObservation(
      kExcerptOpenWebURLNotification, nullptr, this,
      [this](const Notification &notification) { openWebURL(notification); });
}

void SourceListViewController::selectSource(int row) {
  // Out-of-range rows, including the closing row's index, are ignored.
  if (row < 0 || row >= m_sources.size())
    return;
  m_selected = row;
  update();
  QNDrawerViewController *drawer = QNDrawerViewController::drawerViewController(this);
  if (!drawer)
    return;
  drawer->jumpToStack(QStringLiteral("identifier%1").arg(row));
  // The action runs only when the jumped-to stack has no controllers, so it fills the stack the
  // first time and later selections just switch to it.
  if (drawer->controllers().isEmpty() && m_sources.at(row).action)
    m_sources.at(row).action(*drawer);
}

void SourceListViewController::hide() {
  if (QNDrawerViewController *drawer = QNDrawerViewController::drawerViewController(this))
    drawer->hideViewAnimated(true);
}

QRectF SourceListViewController::rowRect(int row) const {
  // Source rows stack from the top. The index equal to the source count is the closing row, placed
  // at the bottom of the item whatever its height.
  const QRectF local = row < m_sources.size()
                           ? QRectF(0, row * kRowHeight, kWidth, kRowHeight)
                           : QRectF(0, size().height() - kRowHeight, kWidth, kRowHeight);
  return mapRectToScene(local);
}

void SourceListViewController::openWebURL(const Notification &notification) {
  // Row 0 is selected before re-posting, so any controller its action builds is already observing
  // when the address arrives.
  selectSource(0);
  NotificationCenter::defaultCenter().postNotification(kQNWebViewOpenURLNotification, this,
                                                       notification.userInfo);
}

int SourceListViewController::rowAt(const QPointF &point) const {
  // The loop includes the closing row. A point on no row gives -1.
  for (int row = 0; row <= m_sources.size(); ++row) {
    if (rowRect(row).contains(mapToScene(point)))
      return row;
  }
  return -1;
}

void SourceListViewController::paint(QPainter *painter, const QStyleOptionGraphicsItem *,
                                     QWidget *) {
  painter->fillRect(rect(), QColor(38, 40, 44));
  QFont font = painter->font();
  font.setPixelSize(17);
  painter->setFont(font);
  for (int row = 0; row <= m_sources.size(); ++row) {
    const QRectF box = mapRectFromScene(rowRect(row));
    const bool lit = row == m_selected || row == m_pressed;
    // The one-point shortening leaves a darker line between rows.
    painter->fillRect(box.adjusted(0, 0, 0, -1), lit ? QColor(70, 74, 82) : QColor(48, 50, 56));
    painter->setPen(lit ? QColor(Qt::white) : kCaption);
    const QString caption =
        row < m_sources.size() ? m_sources.at(row).title : localizedString(QStringLiteral("CLOSE"));
    painter->drawText(box.adjusted(16, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
  }
}

void SourceListViewController::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  m_pressed = rowAt(event->pos());
  update();
  event->accept();
}

void SourceListViewController::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
  const int row = rowAt(event->pos());
  // A tap counts only when press and release land on the same row. Moving off the row cancels it.
  const bool tapped = row == m_pressed;
  m_pressed = -1;
  update();
  if (!tapped)
    return;
  // The closing row hides the drawer instead of selecting anything.
  if (row == m_sources.size())
    hide();
  else
    selectSource(row);
}
