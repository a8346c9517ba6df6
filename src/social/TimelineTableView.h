#pragma once

#include "common/ReusePool.h"

#include <QGraphicsWidget>
#include <QHash>
#include <QList>
#include <QPointF>

class PullToRefreshHeader;
class QGraphicsSceneMouseEvent;
class QVariantAnimation;

// A vertical table of rows for the timeline readers, drawn in its own
// rectangle (clipped). Only the rows in view are on the table; a row scrolled
// away leaves the scene and is kept for reuse under its reuse identifier (one
// without an identifier is its source's, which keeps it). A drag anywhere scrolls (taking
// the touch from the row once it moves), except while a row has lifted a
// picture; a tap on a row's own area selects it. With a pull-to-refresh
// header, pulling the top down past its height and letting go asks for a
// refresh; the header stays open until doneLoading(). Main thread.
class TimelineTableView : public QGraphicsWidget {
  Q_OBJECT
public:
  static constexpr qreal kDragSlop = 10;
  // More rows than a table ever shows at once.
  static constexpr int kKeptRows = 40;

  // What a table shows; it asks again on every reloadData() and scroll.
  class Source {
  public:
    virtual ~Source() = default;
    virtual int numberOfRows() const = 0;
    virtual qreal heightForRow(int row) const = 0;
    // The row's widget: dequeued from the table (or made by it), then filled.
    // A row without a reuse identifier stays the source's.
    virtual QGraphicsWidget *cellForRow(TimelineTableView &table, int row) = 0;
    virtual void didSelectRow(int row) = 0;
    // After every change of the scroll position.
    virtual void didScroll() {}
  };

  explicit TimelineTableView(Source *source, QGraphicsItem *parent = nullptr);
  ~TimelineTableView() override;

  // A row kept for reuse under identifier, or a new one from make() given that identifier.
  template <typename Cell, typename Make>
  Cell *dequeueReusableCell(const QString &identifier, Make make) {
    if (QGraphicsWidget *kept = dequeueReusableCell(identifier))
      return static_cast<Cell *>(kept);
    Cell *cell = make();
    setReuseIdentifier(cell, identifier);
    return cell;
  }

  void reloadData();
  // The rows now shown, by row number.
  const QHash<int, QGraphicsWidget *> &visibleCells() const { return m_visible; }
  QRectF rectForRow(int row) const;

  qreal contentOffset() const { return m_offset; }
  void setContentOffset(qreal offset);
  qreal contentHeight() const { return m_contentHeight; }

  // Shows the pull-to-refresh header above the first row.
  PullToRefreshHeader *enableRefreshHeader();
  PullToRefreshHeader *refreshHeader() const { return m_header; }
  // Closes the header after a refresh.
  void doneLoading();

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
  // The header was pulled and let go.
  void refreshRequested();

protected:
  bool sceneEventFilter(QGraphicsItem *watched, QEvent *event) override;
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
  void wheelEvent(QGraphicsSceneWheelEvent *event) override;
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;

private:
  static void setReuseIdentifier(QGraphicsWidget *cell, const QString &identifier);
  // A row kept for reuse under identifier, now the caller's, or null.
  QGraphicsWidget *dequeueReusableCell(const QString &identifier);
  void layoutRows();
  void enqueue(int row);
  qreal maxOffset() const;
  // Handles a press, move or release at a scene point; true when the table took it.
  void press(const QPointF &scenePoint);
  bool drag(const QPointF &scenePoint, QGraphicsItem *row);
  bool release(QGraphicsItem *watched);
  void settle();
  int rowOf(const QGraphicsItem *item) const;

  Source *m_source;
  QGraphicsWidget *m_content;
  PullToRefreshHeader *m_header = nullptr;
  QList<qreal> m_rowTops;
  qreal m_contentHeight = 0;
  qreal m_offset = 0;
  qreal m_topInset = 0;
  QHash<int, QGraphicsWidget *> m_visible;
  ReusePool<QGraphicsWidget, QString (*)(const QGraphicsWidget *)> m_reusable;
  QPointF m_pressPoint;
  qreal m_pressOffset = 0;
  bool m_pressed = false;
  bool m_dragging = false;
  QVariantAnimation *m_settle;
};
