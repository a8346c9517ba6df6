#pragma once

#include <QGraphicsWidget>
#include <QList>

// A popover list of rows (a title over a grey detail line) under a header
// with an optional button on its right; rows may carry a delete mark on
// their right. Reports taps by row. Main thread.
class ListPanel : public QGraphicsWidget {
  Q_OBJECT
public:
  static constexpr qreal kWidth = 320;
  static constexpr qreal kMaxHeight = 480;
  static constexpr qreal kHeaderHeight = 40;
  static constexpr qreal kRowHeight = 48;

  struct Row {
    QString title;
    QString detail;
  };

  ListPanel(const QString &title, const QString &button, bool deletable, QGraphicsItem *parent);

  void setRows(QList<Row> rows);
  int rowCount() const { return int(m_rows.size()); }
  // Scene rectangles, for input: a row, its delete mark, the header button.
  QRectF rowRect(int row) const;
  QRectF deleteRect(int row) const;
  QRectF buttonRect() const;

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
  void rowTapped(int row);
  void deleteTapped(int row);
  void buttonTapped();

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
  QRectF rowBox(int row) const;
  QRectF deleteBox(int row) const;
  QRectF buttonBox() const;

  QString m_title;
  QString m_button;
  bool m_deletable;
  QList<Row> m_rows;
};
