#pragma once

#include "store/NoteSearchIndex.h"

#include <QGraphicsObject>
#include <QList>

class QGraphicsTextItem;

// The search field at the top of the shelf and, while it holds a query, the
// results under it: notebooks whose title matches and pages whose text boxes,
// recordings or videos do, from the index, updated as the user types and as
// the index changes. A tap on a result asks for it to be opened (hitChosen);
// the field then empties. The index is not owned and outlives the view.
// Main thread.
class ShelfSearchView : public QGraphicsObject {
  Q_OBJECT
public:
  static constexpr qreal kFieldHeight = 36;
  static constexpr qreal kRowHeight = 58;
  static constexpr int kMostRows = 8;

  ShelfSearchView(NoteSearchIndex *index, QGraphicsItem *parent = nullptr);

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
  void setWidth(qreal width);

  QGraphicsTextItem *field() const { return m_field; }
  QString query() const;
  const QList<NoteSearchIndex::Hit> &hits() const { return m_hits; }
  // The rect of a result row, in this item's coordinates.
  QRectF rowRect(int row) const;

Q_SIGNALS:
  void hitChosen(const NoteSearchIndex::Hit &hit, const QString &query);

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
  void refresh();
  void paintRow(QPainter &painter, int row) const;

  NoteSearchIndex *m_index;
  QGraphicsTextItem *m_field;
  QList<NoteSearchIndex::Hit> m_hits;
  qreal m_width = 400;
  int m_pressedRow = -1;
};
