#pragma once

#include <QGraphicsWidget>
#include <QList>
#include <QPointer>

// One source's cards in the drawer, leftmost first, and which is in front.
// The drawer owns the cards through the scene; the stack only lists them.
class QNDrawerStack {
public:
  QList<QPointer<QGraphicsWidget>> &controllers() { return m_controllers; }
  const QList<QPointer<QGraphicsWidget>> &controllers() const { return m_controllers; }
  int currentPage() const { return m_currentPage; }
  void setCurrentPage(int page) { m_currentPage = page; }
  void pushController(QGraphicsWidget *controller) { m_controllers.append(controller); }
  // The card at currentPage, or null when that is out of range.
  QGraphicsWidget *currentController() const;

private:
  QList<QPointer<QGraphicsWidget>> m_controllers;
  int m_currentPage = 0;
};
