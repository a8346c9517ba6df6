#pragma once

#include "GrabSource.h"
#include "common/NotificationCenter.h"

#include <QGraphicsWidget>
#include <QList>

// The drawer's fixed left column: one row per source. Picking a source shows
// its own stack of cards ("identifier<row>"), made by the source's action
// the first time. An address sent with "ExcerptOpenWebURLNotification"
// switches to the first source (the browser) and is passed on to it as
// "QNWebViewOpenURLNotification". The close row at the bottom hides the
// drawer. Main thread only.
class SourceListViewController : public QGraphicsWidget {
  Q_OBJECT
public:
  static constexpr qreal kWidth = 148;
  static constexpr qreal kRowHeight = 54;

  explicit SourceListViewController(QList<GrabSource> sources, QGraphicsItem *parent = nullptr);

  const QList<GrabSource> &sources() const { return m_sources; }
  int selectedRow() const { return m_selected; }
  void selectSource(int row);
  // Closes the drawer (hide:).
  void hide();
  // The scene rectangle of a row, or of the close row for row == sources().size().
  QRectF rowRect(int row) const;

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
  int rowAt(const QPointF &point) const;
  void openWebURL(const Notification &notification);

  QList<GrabSource> m_sources;
  int m_selected = -1;
  int m_pressed = -1;
  NotificationObservation m_openObservation;
};
