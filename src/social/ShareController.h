#pragma once

#include "ShareSource.h"

#include <QGraphicsObject>
#include <QList>
#include <QPointer>

// The share menu the editor shows in the shared popover from its share button:
// "Share App Via Email", "Share Current Page Via Email", "Share App Via
// Tweetter", "Tweet Current Page", "Share App On Facebook", "Share Current
// Page On Facebook", then "Sign Out Of Twitter" and "Sign Out Of Facebook"
// (the stored login removed, "Signed Out"), one 45-point row each. Choosing a row closes the
// popover, then runs the entry: the page entries take a picture of the page item when chosen.
// Composers open on the page item's scene. The page item is not owned. Main thread.
class ShareController : public QGraphicsObject {
  Q_OBJECT
public:
  static constexpr qreal kRowHeight = 45;

  explicit ShareController(QGraphicsItem *parent = nullptr);

  void setPageView(QGraphicsObject *page) { m_page = page; }
  QList<ShareSource> sources() const { return m_sources; }
  QSizeF contentSizeForViewInPopover() const;
  QRectF rowRect(int index) const;
  void selectRow(int index);

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
  QImage pagePicture() const;
  template <typename Engine> static void signOut(Engine *engine);
  int rowAt(const QPointF &point) const;

  QList<ShareSource> m_sources;
  QPointer<QGraphicsObject> m_page;
  int m_pressed = -1;
};
