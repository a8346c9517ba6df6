#pragma once

#include <QGraphicsWidget>

class QNActivityIndicator;

// The row at the end of a Weibo list while more can be loaded: a grey
// spinner in its middle, set turning whenever the row is put on a table.
// Main thread.
class WeiboLoadingCell : public QGraphicsWidget {
  Q_OBJECT
public:
  static constexpr qreal kHeight = 40;
  static inline const QString kIdentifier = QStringLiteral("loadingCellIdentifier");

  explicit WeiboLoadingCell(QGraphicsItem *parent = nullptr);

  QNActivityIndicator *indicator() const { return m_indicator; }
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;
  QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
  QNActivityIndicator *m_indicator;
};
