#pragma once

#include <QGraphicsWidget>
#include <QList>
#include <functional>

// A small menu of titled actions over a panel, with a CANCEL row last: a tap
// on a row runs its action, and any tap closes the sheet (a tap beside it
// only closes). The sheet covers its parent while it is up and deletes
// itself when it closes. Main thread.
class ActionSheet : public QGraphicsWidget {
  Q_OBJECT
public:
  static constexpr qreal kRowHeight = 44;
  static constexpr qreal kWidth = 240;

  struct Item {
    QString title;
    std::function<void()> action;
  };

  // Covers parent; the rows stand around anchor (parent's coordinates), kept inside parent.
  ActionSheet(const QString &title, QList<Item> items, const QPointF &anchor,
              QGraphicsWidget *parent);

  QStringList titles() const;
  // The scene rectangle of the row with that title (empty when there is none).
  QRectF rowRect(const QString &title) const;

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
  void closed();

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
  QRectF rowBox(int row) const;

  QString m_title;
  QList<Item> m_items;
  QRectF m_box;
};
