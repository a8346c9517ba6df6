/*
 * Runs a drawer made of a left column controller and, to its right, one DrawerCard for each
 * controller of the current stack. DrawerLayout places the cards from the drawer width and each
 * card's width. Stacks are kept per key. Switching stacks slides the old cards out, parks their
 * controllers on a hidden shelf, and builds cards for the new stack. Each controller is tagged
 * through dynamic properties with its drawer and its width. Card movement goes through startMoves,
 * which keeps a single group animation, stops the previous one, and emits settled when the current
 * group ends. Dragging moves card centres directly, and endDrag picks a card to bring to the
 * anchor.
 */
#include "QNDrawerViewController.h"

#include "DrawerCard.h"
#include "DrawerLayout.h"
#include "QNDrawerStack.h"

#include <QGraphicsSceneMouseEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace {
// The dynamic property on a controller that names the drawer it belongs to.
const char *const kDrawerKey = "com.qn.kDrawerViewController";
// The dynamic property on a controller that holds its card width.
const char *const kWidthKey = "com.qn.kWidthIndrawer";
// Manhattan distance in pixels a press must travel before it counts as a drag.
constexpr qreal kDragThreshold = 8;
// How far right of its place the last card must be dropped for it to close.
constexpr qreal kCloseDistance = 20;
// A drag shorter than this many milliseconds counts as a flick.
constexpr quint64 kFlickMs = 500;

// No start value is set, so the animation starts from the item's x at the moment it begins. It is
// returned unstarted, for a group or a caller to start.
QPropertyAnimation *moveX(QGraphicsWidget *item, qreal toX, int ms) {
  auto *animation = new QPropertyAnimation(item, "x");
  animation->setDuration(ms);
  animation->setEndValue(toX);
  return animation;
}
} // namespace

QNDrawerViewController::QNDrawerViewController(QGraphicsWidget *leftController,
                                               QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_shelf(new QGraphicsWidget(this)) {
  // The shelf is a hidden parent for the controllers of stacks that are not on show.
  m_shelf->setVisible(false);
  // The drawer paints nothing itself; only its children draw.
  setFlag(ItemHasNoContents);
  // The drawer stays hidden until showViewAnimated.
  setVisible(false);
  setLeftViewController(leftController);
}

QNDrawerViewController::~QNDrawerViewController() {
  // This stops any card movement still running, so it does not outlive the drawer.
  if (m_moves)
    m_moves->stop();
}

qreal QNDrawerViewController::widthInDrawer(const QGraphicsWidget *controller) {
  const qreal width = controller->property(kWidthKey).toReal();
  // Zero, negative or unset widths all read as the default width.
  return width > 0 ? width : kDefaultCardWidth;
}

void QNDrawerViewController::setWidthInDrawer(QGraphicsWidget *controller, qreal width) {
  controller->setProperty(kWidthKey, width);
}

QNDrawerViewController *
QNDrawerViewController::drawerViewController(const QGraphicsWidget *controller) {
  return qobject_cast<QNDrawerViewController *>(
      controller->property(kDrawerKey).value<QObject *>());
}

void QNDrawerViewController::link(QGraphicsWidget *controller, bool linked) {
  // Linking stores this drawer as a QObject property; unlinking stores an invalid variant.
  // drawerViewController reads the property back through qobject_cast.
  controller->setProperty(kDrawerKey, linked ? QVariant::fromValue<QObject *>(this) : QVariant());
}

void QNDrawerViewController::setLeftViewController(QGraphicsWidget *controller) {
  // Setting the same controller again is a no-op, which keeps it from deleting the controller it
  // is being given.
  if (m_left == controller)
    return;
  if (m_left) {
    link(m_left, false);
    // The previous left controller is unlinked and deleted.
    delete m_left;
  }
  m_left = controller;
  if (!controller)
    return;
  controller->setParentItem(this);
  controller->setPos(0, 0);
  // The height is matched to the drawer here; resizeEvent keeps it in step afterwards.
  controller->resize(controller->size().width(), size().height());
  link(controller, true);
}

void QNDrawerViewController::jumpToStack(const QString &key) {
  // operator[] creates an empty slot for a new key, which is then filled with a fresh stack.
  std::unique_ptr<QNDrawerStack> &stack = m_stacks[key];
  if (!stack)
    stack = std::make_unique<QNDrawerStack>();
  m_stackKey = key;
  setStack(stack.get());
}

void QNDrawerViewController::setStack(QNDrawerStack *stack) {
  if (stack == m_stack)
    return;
  if (m_stack) {
    for (const QPointer<QGraphicsWidget> &controller : m_stack->controllers()) {
      link(controller, false);
      // keep=true sends the old stack's controllers to the shelf instead of deleting them. take()
      // also drops their cards from m_cards.
      slideOut(m_cards.take(controller), true, true);
    }
  }
  m_stack = stack;
  const qreal width = size().width();
  for (const QPointer<QGraphicsWidget> &controller : stack->controllers()) {
    // Each new card starts just past the drawer's right edge, its left edge at the drawer width,
    // and then slides to its place.
    makeCard(controller, width + widthInDrawer(controller) / 2);
    link(controller, true);
  }
  if (!stack->controllers().isEmpty())
    placeCards(stack->currentPage(), true);
}

QList<QGraphicsWidget *> QNDrawerViewController::controllers() const {
  QList<QGraphicsWidget *> list;
  if (m_stack) {
    for (const QPointer<QGraphicsWidget> &controller : m_stack->controllers())
      list.append(controller);
  }
  return list;
}

int QNDrawerViewController::indexOfFrontViewController() const {
  // Without a stack the front index reads as 0.
  return m_stack ? m_stack->currentPage() : 0;
}

void QNDrawerViewController::setIndexOfFrontViewController(int index) {
  if (m_stack)
    m_stack->setCurrentPage(index);
}

QGraphicsWidget *QNDrawerViewController::frontViewController() const {
  return m_stack ? m_stack->currentController() : nullptr;
}

void QNDrawerViewController::pushController(QGraphicsWidget *controller) {
  // The new card goes after the front card, so any cards right of the front are removed.
  pushViewController(controller, frontViewController(), true);
}

void QNDrawerViewController::pushController(QGraphicsWidget *controller, QGraphicsWidget *after) {
  pushViewController(controller, after, true);
}

void QNDrawerViewController::pushViewController(QGraphicsWidget *controller, QGraphicsWidget *after,
                                                bool animated) {
  // The first push with no stack creates and shows the stack under the empty key.
  if (!m_stack)
    jumpToStack(QString());
  // A null predecessor makes the push a root push.
  if (!after) {
    pushRootViewController(controller, animated);
    return;
  }
  QList<QGraphicsWidget *> cards = controllers();
  // Pushing a controller that is already a card does nothing.
  if (cards.contains(controller))
    return;
  const qsizetype afterIndex = cards.indexOf(after);
  // Cards right of after are removed, starting from the right end. For example, [A, B, C, D] with
  // after B removes D, then C, and the push gives [A, B, E]. If after is not listed, indexOf gives
  // -1 and every card is removed.
  for (qsizetype i = cards.size() - 1; i > afterIndex; --i)
    removeRightViewController(cards.at(i), animated);
  m_stack->pushController(controller);
  link(controller, true);
  makeCard(controller, size().width() + widthInDrawer(controller) / 2);
  const int last = int(m_stack->controllers().size()) - 1;
  m_stack->setCurrentPage(last);
  // Records the new front card so that endDrag can tell whether a flick changed the front.
  m_draggingRightAnchorViewControllerIndex = last;
  placeCards(last, animated);
}

void QNDrawerViewController::pushRootViewController(QGraphicsWidget *controller, bool animated) {
  if (!m_stack)
    jumpToStack(QString());
  // Every card other than controller is removed.
  for (QGraphicsWidget *card : controllers()) {
    if (card != controller)
      removeRightViewController(card, animated);
  }
  if (!controllers().contains(controller)) {
    m_stack->pushController(controller);
    link(controller, true);
    makeCard(controller, size().width() + widthInDrawer(controller) / 2);
  }
  // The single remaining card becomes the front.
  m_stack->setCurrentPage(0);
  m_draggingRightAnchorViewControllerIndex = 0;
  placeCards(0, animated);
}

void QNDrawerViewController::popController() {
  const QList<QGraphicsWidget *> cards = controllers();
  if (!cards.isEmpty())
    removeRightViewController(cards.last(), true);
}

void QNDrawerViewController::removeRightViewController(QGraphicsWidget *controller, bool animated) {
  // Controllers that are not in the current stack are ignored.
  if (!m_stack || !controller || !m_stack->controllers().contains(controller))
    return;
  m_stack->controllers().removeAll(controller);
  link(controller, false);
  // keep=false: the controller goes with its card instead of to the shelf.
  slideOut(m_cards.take(controller), animated, false);
  // The last remaining card becomes the front, then a card is chosen by position and moved to the
  // anchor.
  m_stack->setCurrentPage(qMax(0, int(m_stack->controllers().size()) - 1));
  int index = 0;
  if (QGraphicsWidget *best = bestRightAnchorPointViewControllerWithIndex(&index))
    moveRightViewControllerToRightAnchorPoint(best, true);
}

void QNDrawerViewController::moveRightViewControllerToRightAnchorPoint(QGraphicsWidget *controller,
                                                                       bool animated) {
  const QList<QGraphicsWidget *> cards = controllers();
  const int front = int(cards.indexOf(controller));
  // A controller that is not a card is ignored.
  if (front < 0)
    return;
  m_stack->setCurrentPage(front);
  m_draggingRightAnchorViewControllerIndex = front;
  // Unanimated moves, and a lone card, are placed directly with no bounce.
  if (!animated || cards.size() == 1) {
    placeCards(front, animated);
    return;
  }
  // The cards beside the front one overshoot by 5% of the front card's travel and settle back.
  const qreal bounce = 0.05 * (centerXForCard(front, front) - cardOf(controller)->centerX());
  auto *group = new QParallelAnimationGroup;
  for (int k = 0; k < cards.size(); ++k) {
    DrawerCard *card = cardOf(cards.at(k));
    const qreal half = card->size().width() / 2;
    const qreal target = centerXForCard(k, front);
    // Only the front card and its two neighbours overshoot, and only when the overshoot does not
    // carry them left of kAnchorLeft.
    const bool overshoots = qAbs(k - front) <= 1 && target + bounce >= DrawerLayout::kAnchorLeft;
    auto *animation = moveX(card, target - half, kSettleMs);
    animation->setStartValue(card->x());
    animation->setKeyValueAt(1.0 / 3, target - half);
    // The card reaches its target by one third of kSettleMs, is at target plus bounce by two
    // thirds, and ends back on target.
    animation->setKeyValueAt(2.0 / 3, target - half + (overshoots ? bounce : 0));
    group->addAnimation(animation);
  }
  startMoves(group, true);
}

QGraphicsWidget *
QNDrawerViewController::bestRightAnchorPointViewControllerWithIndex(int *index) const {
  const QList<QGraphicsWidget *> cards = controllers();
  if (cards.isEmpty())
    return nullptr;
  int best = 0;
  // The scan runs from the rightmost card, and the first card whose centre is within the drawer
  // wins. If none qualifies, best stays 0.
  for (int k = int(cards.size()) - 1; k >= 0; --k) {
    if (cardOf(cards.at(k))->centerX() <= size().width()) {
      best = k;
      break;
    }
  }
  if (index)
    *index = best;
  return cards.at(best);
}

void QNDrawerViewController::showViewAnimated(bool animated) {
  // Showing again while already shown does nothing.
  if (m_showing)
    return;
  m_showing = true;
  setVisible(true);
  // The left column starts just off the left edge and slides in to x 0.
  if (m_left)
    m_left->setX(-m_left->size().width());
  slideLeft(0, animated ? kMoveMs : 0);
  auto *group = new QParallelAnimationGroup;
  const QList<QGraphicsWidget *> cards = controllers();
  for (int k = 0; k < cards.size(); ++k) {
    DrawerCard *card = cardOf(cards.at(k));
    group->addAnimation(moveX(
        card, centerXForCard(k, indexOfFrontViewController()) - card->size().width() / 2, kMoveMs));
  }
  // Every card moves from where it is to its place for the current front card.
  startMoves(group, animated);
  Q_EMIT showingChanged(true);
}

void QNDrawerViewController::hideViewAnimated(bool animated) {
  if (!m_showing)
    return;
  m_showing = false;
  auto *group = new QParallelAnimationGroup;
  // Every current card slides off to the right edge.
  for (DrawerCard *card : std::as_const(m_cards))
    group->addAnimation(moveX(card, size().width(), kHideMs));
  startMoves(group, animated);
  // The left column slides out, and its finish hides the drawer.
  slideLeft(m_left ? -m_left->size().width() : 0, animated ? kHideMs : 0);
  Q_EMIT showingChanged(false);
}

void QNDrawerViewController::slideLeft(qreal x, int ms) {
  // A slide still running is stopped so that two slides do not fight over the column's x.
  if (m_leftSlide)
    m_leftSlide->stop();
  // The drawer goes once the left column has slid out, whatever the cards do meanwhile.
  const auto finish = [this] {
    // If the drawer was shown again before the slide ended, it stays visible.
    if (m_showing)
      return;
    clearFocus();
    setVisible(false);
  };
  // With no left column, or zero duration, the move and the hiding happen at once.
  if (!m_left || ms == 0) {
    if (m_left)
      m_left->setX(x);
    finish();
    return;
  }
  m_leftSlide = moveX(m_left, x, ms);
  connect(m_leftSlide, &QAbstractAnimation::finished, this, finish);
  m_leftSlide->start(QAbstractAnimation::DeleteWhenStopped);
}

void QNDrawerViewController::setCardWidth(QGraphicsWidget *controller, qreal width) {
  DrawerCard *card = cardOf(controller);
  // Controllers without a card are ignored.
  if (!card)
    return;
  const qreal center = card->centerX();
  setWidthInDrawer(controller, width);
  card->resize(width, size().height());
  // The card keeps its centre while resizing, so it grows or shrinks about its middle before the
  // cards are re-placed.
  card->setCenterX(center);
  placeCards(indexOfFrontViewController(), true);
}

qreal QNDrawerViewController::centerXForCard(int index, int front) const {
  return layout().centerX(index, front);
}

QRectF QNDrawerViewController::cardRect(const QGraphicsWidget *controller) const {
  const DrawerCard *card = cardOf(controller);
  // The card's scene bounding rect is narrowed by kShadowRadius on both sides.
  return card ? card->sceneBoundingRect().adjusted(DrawerCard::kShadowRadius, 0,
                                                   -DrawerCard::kShadowRadius, 0)
              : QRectF();
}

void QNDrawerViewController::resizeEvent(QGraphicsSceneResizeEvent *event) {
  // The base class runs first so that size() already returns the new size.
  QGraphicsWidget::resizeEvent(event);
  if (m_left)
    m_left->resize(m_left->size().width(), size().height());
  for (DrawerCard *card : std::as_const(m_cards))
    card->resize(card->size().width(), size().height());
  if (m_stack && !m_stack->controllers().isEmpty())
    placeCards(m_stack->currentPage(), false);
}

void QNDrawerViewController::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  // Scene coordinates are used so the measured movement does not depend on cards that are moving
  // under the pointer.
  m_pressPoint = event->scenePos();
  m_lastX = m_pressPoint.x();
  m_dragging = false;
  event->accept();
}

void QNDrawerViewController::mouseMoveEvent(QGraphicsSceneMouseEvent *event) {
  const QPointF point = event->scenePos();
  if (!m_dragging) {
    // Small moves, or moves with no cards, are ignored, so a tap stays a tap.
    if ((point - m_pressPoint).manhattanLength() < kDragThreshold || controllers().isEmpty())
      return;
    m_dragging = true;
    m_draggingDistance = 0;
    m_draggingStartTime = event->timestamp();
    // A settle still running is stopped so the drag alone sets card positions.
    if (m_moves)
      m_moves->stop();
  }
  dragBy(point.x() - m_lastX);
  m_lastX = point.x();
}

void QNDrawerViewController::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
  if (m_dragging)
    endDrag(event->timestamp());
  m_dragging = false;
}

void QNDrawerViewController::dragBy(qreal dx) {
  const QList<QGraphicsWidget *> cards = controllers();
  // A lone card follows the pointer at half speed.
  if (cards.size() == 1)
    dx /= 2;
  m_draggingDistance += dx;
  const DrawerLayout places = layout();
  // The loop runs right to left, so each card compares against its right neighbour's already
  // updated position.
  for (int k = int(cards.size()) - 1; k >= 0; --k) {
    DrawerCard *card = cardOf(cards.at(k));
    const qreal x = card->centerX();
    if (dx > 0 && k + 1 < cards.size()) {
      // A card follows to the right only once the card on its right has moved clear of it.
      const qreal rightEdge = cardOf(cards.at(k + 1))->x();
      // On a rightward drag, a card waits until the gap from its centre to its neighbour's left
      // edge reaches half its width minus kOverlap.
      if (rightEdge - x < card->size().width() / 2 - DrawerLayout::kOverlap)
        continue;
    }
    // A card cannot go left of its anchor, nor further left once it is already past it. For
    // example, x 300, anchor 250 and dx -80 give max(220, 250) = 250.
    card->setCenterX(qMax(x + dx, qMin(x, places.leftAnchor(k))));
  }
}

void QNDrawerViewController::endDrag(quint64 timestamp) {
  QList<QGraphicsWidget *> cards = controllers();
  const int count = int(cards.size());
  // The last card closes when it lies more than kCloseDistance right of where it sits with the
  // card before it in front.
  if (count >= 2 &&
      cardOf(cards.last())->centerX() > centerXForCard(count - 1, count - 2) + kCloseDistance) {
    removeRightViewController(cards.last(), true);
    // The list is fetched again because a card may just have been removed.
    cards = controllers();
  }
  int index = 0;
  if (!bestRightAnchorPointViewControllerWithIndex(&index)) {
    m_draggingDistance = 0;
    return;
  }
  const bool flick = timestamp - m_draggingStartTime < kFlickMs;
  // A flick that left the chosen card unchanged steps one card further, clamped to the list. A
  // rightward flick picks the card before, a leftward flick the card after; for example, index 2
  // with distance +40 becomes 1.
  if (index == m_draggingRightAnchorViewControllerIndex && flick)
    index = qBound(0, m_draggingDistance > 0 ? index - 1 : index + 1, int(cards.size()) - 1);
  moveRightViewControllerToRightAnchorPoint(cards.at(index), true);
  m_draggingDistance = 0;
}

DrawerCard *QNDrawerViewController::cardOf(const QGraphicsWidget *controller) const {
  // Gives null for controllers that have no card.
  return m_cards.value(controller);
}

DrawerCard *QNDrawerViewController::makeCard(QGraphicsWidget *controller, qreal centerX) {
  auto *card = new DrawerCard(controller, widthInDrawer(controller), size().height(), this);
  // The z value rises with the stack index, so each card lies over the cards to its left.
  card->setZValue(1 + m_stack->controllers().indexOf(controller));
  card->setCenterX(centerX);
  m_cards.insert(controller, card);
  return card;
}

DrawerLayout QNDrawerViewController::layout() const {
  QList<qreal> widths;
  for (QGraphicsWidget *controller : controllers())
    widths.append(widthInDrawer(controller));
  return DrawerLayout(size().width(), widths);
}

// All cards move together in one group, each over ms.
void QNDrawerViewController::placeCards(int front, bool animated, int ms) {
  const QList<QGraphicsWidget *> cards = controllers();
  auto *group = new QParallelAnimationGroup;
  for (int k = 0; k < cards.size(); ++k) {
    DrawerCard *card = cardOf(cards.at(k));
    group->addAnimation(moveX(card, centerXForCard(k, front) - card->size().width() / 2, ms));
  }
  startMoves(group, animated);
}

void QNDrawerViewController::slideOut(DrawerCard *card, bool animated, bool keep) {
  if (!card)
    return;
  // The QPointer guard skips the finish if the card was already deleted. With keep, the controller
  // is moved to the shelf before the card goes.
  auto finish = [this, card = QPointer<DrawerCard>(card), keep] {
    if (!card)
      return;
    if (keep)
      card->releaseController(m_shelf);
    delete card;
  };
  if (!animated) {
    finish();
    return;
  }
  // The card slides to the drawer width, just past the right edge.
  QPropertyAnimation *animation = moveX(card, size().width(), kMoveMs);
  connect(animation, &QAbstractAnimation::finished, this, finish);
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void QNDrawerViewController::startMoves(QParallelAnimationGroup *group, bool animated) {
  // Stopping the previous group keeps cards from being driven by two groups at once.
  if (m_moves)
    m_moves->stop();
  connect(group, &QAbstractAnimation::finished, this, [this, group] {
    // Only the group that is still current reports settled.
    if (m_moves == group)
      Q_EMIT settled();
  });
  m_moves = group;
  if (animated) {
    group->start(QAbstractAnimation::DeleteWhenStopped);
    return;
  }
  // At once: every property takes its end value, and the finish runs as after an animation.
  for (int i = 0; i < group->animationCount(); ++i) {
    // The cast holds because every group built here contains only moveX animations.
    auto *move = static_cast<QPropertyAnimation *>(group->animationAt(i));
    move->targetObject()->setProperty(move->propertyName(), move->endValue());
  }
  // Emitting finished by hand runs the settled check just as the animated path would; then the
  // group is deleted.
  Q_EMIT group->finished();
  delete group;
}
