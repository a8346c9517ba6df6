#pragma once

#include <QGraphicsObject>
#include <QList>

class BackgroundPreviewCell;

// The built-in page backgrounds in the shared popover (250 by 750): one
// 250-point row per background of the list, showing its thumbnail; the rows
// scroll with a drag. Tapping a row reports the background's full path; the
// list stays open after a choice. An unreadable list gives no rows. Main thread.
class TemplateController : public QGraphicsObject {
  Q_OBJECT
public:
  static constexpr qreal kRowHeight = 250;
  static QSizeF contentSizeForViewInPopover() { return {250, 750}; }

  explicit TemplateController(QGraphicsItem *parent = nullptr);

  int rowCount() const { return int(m_cells.size()); }
  BackgroundPreviewCell *cell(int row) const { return m_cells.value(row); }
  // The full path of row's background.
  QString backgroundPath(int row) const;
  // How far the rows are scrolled up.
  qreal scrollOffset() const { return m_offset; }

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
  void didSelectBackground(const QString &path);

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
  void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
  void scrollTo(qreal offset);
  QRectF tableRect() const;

  QGraphicsObject *m_table;
  QList<BackgroundPreviewCell *> m_cells;
  QStringList m_paths;
  qreal m_offset = 0;
  qreal m_pressOffset = 0;
  bool m_dragging = false;
};
