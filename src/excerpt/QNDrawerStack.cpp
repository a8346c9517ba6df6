/*
 * Gives the card at the current page, or null when the page is out of range.
 */
#include "QNDrawerStack.h"

QGraphicsWidget *QNDrawerStack::currentController() const {
  if (m_currentPage < 0 || m_currentPage >= m_controllers.size())
    return nullptr;
  return m_controllers.at(m_currentPage);
}
