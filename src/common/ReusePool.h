#pragma once

#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QString>
#include <algorithm>
#include <vector>

// Takes a view out of its parent and off its scene, leaving it to the caller.
inline void takeOffScene(QGraphicsObject *view) {
  view->setParentItem(nullptr);
  if (view->scene())
    view->scene()->removeItem(view);
}

// A view's reuse identifier as the view gives it.
template <typename View> struct OwnReuseIdentifier {
  QString operator()(const View *view) const { return view->identifier(); }
};

// Views taken off a shelf that wait to be handed out again by reuse
// identifier, at most capacity of them (the ones over it are deleted). A view
// put in leaves the scene; the pool owns the views it holds until take() hands
// one back. View is a graphics object; IdentifierOf names a view's reuse
// identifier.
template <typename View, typename IdentifierOf = OwnReuseIdentifier<View>> class ReusePool {
public:
  explicit ReusePool(int capacity, IdentifierOf identifierOf = IdentifierOf())
      : m_capacity(capacity), m_identifierOf(identifierOf) {}
  ~ReusePool() { clear(); }
  ReusePool(const ReusePool &) = delete;
  ReusePool &operator=(const ReusePool &) = delete;

  void put(View *view) {
    takeOffScene(view);
    m_views.push_back(view);
  }
  // Drops the views over capacity; run once a round of put() is done.
  void trim() {
    while (int(m_views.size()) > m_capacity) {
      delete m_views.back();
      m_views.pop_back();
    }
  }
  // A waiting view with that identifier, now the caller's; null when none.
  View *take(const QString &identifier) {
    const auto it = std::find_if(m_views.begin(), m_views.end(), [&](const View *view) {
      return m_identifierOf(view) == identifier;
    });
    if (it == m_views.end())
      return nullptr;
    View *view = *it;
    m_views.erase(it);
    return view;
  }
  void clear() {
    for (View *view : m_views)
      delete view;
    m_views.clear();
  }
  int size() const { return int(m_views.size()); }

private:
  int m_capacity;
  IdentifierOf m_identifierOf;
  std::vector<View *> m_views;
};
