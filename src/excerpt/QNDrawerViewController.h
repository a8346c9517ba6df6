#pragma once

#include <QGraphicsWidget>
#include <QHash>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>
#include <map>
#include <memory>

class DrawerCard;
class DrawerLayout;
class QNDrawerStack;

// The excerpt drawer: a panel over the editor with one fixed controller on
// its left (the source list) and, to its right, a stack of cards that
// overlap like sheets of paper. One finger drags the cards; a quick flick
// moves one card further; the last card dragged well to the right closes.
// Each source keeps its own stack (by key), with the card it had in front,
// while another is shown. The drawer owns the left controller and every
// card of every stack (as scene items). Main thread only.
class QNDrawerViewController : public QGraphicsWidget {
  Q_OBJECT
public:
  static constexpr int kMoveMs = 350;
  static constexpr int kSettleMs = 500;
  static constexpr int kHideMs = 250;
  static constexpr qreal kDefaultCardWidth = 473;

  explicit QNDrawerViewController(QGraphicsWidget *leftController, QGraphicsItem *parent = nullptr);
  ~QNDrawerViewController() override;

  // A controller's card width (widthInDrawer); unset or 0 reads as 473.
  static qreal widthInDrawer(const QGraphicsWidget *controller);
  static void setWidthInDrawer(QGraphicsWidget *controller, qreal width);
  // The drawer a controller is a card (or the left controller) of, or null.
  static QNDrawerViewController *drawerViewController(const QGraphicsWidget *controller);

  QGraphicsWidget *leftViewController() const { return m_left; }
  void setLeftViewController(QGraphicsWidget *controller);

  // Shows the stack kept under key, made empty on first use.
  void jumpToStack(const QString &key);
  QString stackKey() const { return m_stackKey; }

  QList<QGraphicsWidget *> controllers() const;
  int indexOfFrontViewController() const;
  void setIndexOfFrontViewController(int index);
  QGraphicsWidget *frontViewController() const;

  void pushController(QGraphicsWidget *controller);
  void pushController(QGraphicsWidget *controller, QGraphicsWidget *after);
  void pushViewController(QGraphicsWidget *controller, QGraphicsWidget *after, bool animated);
  void pushRootViewController(QGraphicsWidget *controller, bool animated);
  void popController();
  // Takes the card out (the controller is deleted once it has slid away).
  void removeRightViewController(QGraphicsWidget *controller, bool animated);
  void moveRightViewControllerToRightAnchorPoint(QGraphicsWidget *controller, bool animated);
  // The last card whose centre is not beyond the right edge, else the first; null without cards.
  QGraphicsWidget *bestRightAnchorPointViewControllerWithIndex(int *index) const;

  void showViewAnimated(bool animated);
  // Slides the drawer away and then hides it; it keeps its stacks until shown again.
  void hideViewAnimated(bool animated);
  bool showing() const { return m_showing; }

  // Gives a card a new width (widthInDrawer) and moves the cards to their new places, animated.
  void setCardWidth(QGraphicsWidget *controller, qreal width);

  // The centre x the card at index would have while front is in front.
  qreal centerXForCard(int index, int front) const;
  // The scene rectangle the card of controller stands in now (empty when it is not shown).
  QRectF cardRect(const QGraphicsWidget *controller) const;

Q_SIGNALS:
  // Every card and the left controller have come to rest.
  void settled();
  void showingChanged(bool showing);

protected:
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
  using Stacks = std::map<QString, std::unique_ptr<QNDrawerStack>>;

  void setStack(QNDrawerStack *stack);
  DrawerCard *cardOf(const QGraphicsWidget *controller) const;
  DrawerCard *makeCard(QGraphicsWidget *controller, qreal centerX);
  DrawerLayout layout() const;
  void link(QGraphicsWidget *controller, bool linked);
  // Moves every card to its place for front index front, at once or over ms.
  void placeCards(int front, bool animated, int ms = kMoveMs);
  // Slides a card out to the right; afterwards it is deleted, or its
  // controller kept on the shelf when keep is true.
  void slideOut(DrawerCard *card, bool animated, bool keep);
  // Runs group as the drawer's one movement (stopping the one before), or applies its ends at once.
  void startMoves(QParallelAnimationGroup *group, bool animated);
  // Slides the left column to x over ms (at once for 0); hidden, the drawer goes afterwards.
  void slideLeft(qreal x, int ms);
  void dragBy(qreal dx);
  void endDrag(quint64 timestamp);

  QPointer<QGraphicsWidget> m_left;
  QGraphicsObject *m_shelf;
  Stacks m_stacks;
  QNDrawerStack *m_stack = nullptr;
  QString m_stackKey;
  QHash<const QGraphicsWidget *, DrawerCard *> m_cards;
  QPointer<QParallelAnimationGroup> m_moves;
  QPointer<QPropertyAnimation> m_leftSlide;
  bool m_showing = false;

  QPointF m_pressPoint;
  qreal m_lastX = 0;
  bool m_dragging = false;
  qreal m_draggingDistance = 0;
  int m_draggingRightAnchorViewControllerIndex = 0;
  quint64 m_draggingStartTime = 0;
};
