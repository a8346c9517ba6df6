/*
 * Base behaviour for widgets placed on a note page. A registry maps a stored class name to a
 * factory that rebuilds a widget from its data. Each widget keeps its size in m_size and its
 * position as the item's pos, and every change to position, rotation or size is reported to its
 * page through recordChanged. Touches handed over by the page view start either a move or a
 * resize, keyed by the first touch's id. Moved events then follow that id, and ended or cancelled
 * events release it.
 */
#include "NoteBookWidget.h"

#include "EditMenuBar.h"
#include "NotePageView.h"
#include "WidgetKinds.h"
#include "common/Localization.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/WidgetData.h"

#include <QHash>
#include <QPointer>
#include <algorithm>

namespace {
QHash<QString, NoteBookWidget::Factory> &registry() {
  // A function-local static is built on first use, so registrations do not depend on static
  // initialisation order.
  static QHash<QString, NoteBookWidget::Factory> kinds;
  return kinds;
}
} // namespace

NoteBookWidget *NoteBookWidget::widgetWithData(const WidgetData &data) {
  // Registration runs before every lookup, so the table is filled even if nothing registered
  // earlier; an unknown class name gives null.
  WidgetKinds::registerAll();
  const auto factory = registry().constFind(data.widgetClassname());
  return factory == registry().constEnd() ? nullptr : (*factory)(data);
}

void NoteBookWidget::registerWidgetClass(const QString &className, Factory factory) {
  // QHash::insert replaces any factory already stored under the same name.
  registry().insert(className, std::move(factory));
}

NoteBookWidget::NoteBookWidget(const QRectF &frame, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_size(frame.size()) {
  // setPos runs before ItemSendsGeometryChanges is set, so this first placement triggers no
  // itemChange report.
  setPos(frame.topLeft());
  // The page view hands touches over itself; Qt's own delivery passes by.
  setAcceptedMouseButtons(Qt::NoButton);
  // Its centre and rotation are part of its record.
  setFlag(ItemSendsGeometryChanges);
}

NoteBookWidget::~NoteBookWidget() = default;

QRectF NoteBookWidget::boundingRect() const {
  return QRectF(QPointF(0, 0), m_size);
}

void NoteBookWidget::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}

QRectF NoteBookWidget::frame() const {
  return QRectF(pos(), m_size);
}

void NoteBookWidget::setFrame(const QRectF &frame) {
  setPos(frame.topLeft());
  setSize(frame.size());
}

void NoteBookWidget::setSize(const QSizeF &size) {
  // An equal size returns early, so no geometry change and no record update happen.
  if (size == m_size)
    return;
  // prepareGeometryChange must come before m_size changes so the scene can update for the new
  // bounding rectangle.
  prepareGeometryChange();
  m_size = size;
  sizeChanged();
  recordChanged();
}

QVariant NoteBookWidget::itemChange(GraphicsItemChange change, const QVariant &value) {
  // Only the after-change notifications report, so the page sees the new value in place.
  if (change == ItemPositionHasChanged || change == ItemRotationHasChanged)
    recordChanged();
  return QGraphicsObject::itemChange(change, value);
}

void NoteBookWidget::recordChanged() {
  if (m_page)
    m_page->widgetChanged();
}

QPointF NoteBookWidget::center() const {
  return mapToParent(boundingRect().center());
}

void NoteBookWidget::setCenter(const QPointF &center) {
  // Shifts pos by the difference between the wanted and current centre, e.g. a centre at (100,50)
  // with a target of (130,40) moves pos by (30,-10).
  setPos(pos() + center - this->center());
}

void NoteBookWidget::addFilesToSave(PageSaveJob &, int, const QString &) const {}

void NoteBookWidget::removeFromPage() {
  if (m_page)
    m_page->removeWidget(this);
}

void NoteBookWidget::showDeleteMenu(const QPointF &point, std::function<void()> remove) {
  if (m_readOnly || !scene())
    return;
  const QPointer<NoteBookWidget> self(this);
  EditMenuBar::sharedMenu()->showMenu({{localizedString(QStringLiteral("DELETE")),
                                        [self, remove = std::move(remove)] {
                                          if (self)
                                            remove();
                                        }}},
                                      mapToScene(point), scene(), this);
}

void NoteBookWidget::setActive(bool active) {
  m_active = active;
  // Deactivating drops any touch being followed, so a move or resize cannot resume later.
  if (!active)
    forgetTouches();
}

void NoteBookWidget::setReadOnly(bool readOnly) {
  m_readOnly = readOnly;
}

bool NoteBookWidget::containsPoint(const QPointF &point, const QGraphicsItem *other) const {
  // With no other item, the point is taken as a scene point.
  return contains(other ? mapFromItem(other, point) : mapFromScene(point));
}

QGraphicsItem *NoteBookWidget::hitTest(const QPointF &point) {
  return contains(point) ? this : nullptr;
}

const ToolTouch *NoteBookWidget::tracked(const QList<ToolTouch> &touches,
                                         const std::optional<int> &id) const {
  // With no id being followed, no touch can match.
  if (!id)
    return nullptr;
  const auto it = std::find_if(touches.begin(), touches.end(),
                               [&](const ToolTouch &t) { return t.touchId == *id; });
  return it == touches.end() ? nullptr : &*it;
}

void NoteBookWidget::touchesBegan(const QList<ToolTouch> &touches) {
  // Only one gesture runs at a time: touches during a move or resize are ignored, and only the
  // first touch of a new batch counts.
  if (m_readOnly || m_moving || m_resizing || touches.isEmpty())
    return;
  const ToolTouch &touch = touches.first();
  // The touch is mapped to the widget's own coordinates. beginsResizing returns false here, so
  // unless it is overridden every gesture is a move.
  if (beginsResizing(mapFromParent(touch.position)))
    m_resizing = touch.touchId;
  else
    m_moving = touch.touchId;
}

void NoteBookWidget::touchesMoved(const QList<ToolTouch> &touches) {
  if (m_readOnly)
    return;
  if (const ToolTouch *touch = tracked(touches, m_moving)) {
    // Each event applies only the step since the previous position, so the widget follows the
    // finger incrementally.
    const QPointF offset = touch->position - touch->previousPosition;
    moveByOffset(offset.x(), offset.y());
  } else if (const ToolTouch *touch = tracked(touches, m_resizing)) {
    const QPointF offset = touch->position - touch->previousPosition;
    resizeByOffset(offset.x(), offset.y());
  }
}

void NoteBookWidget::touchesEnded(const QList<ToolTouch> &touches) {
  // Only an ended move snaps; an ended resize just stops.
  if (tracked(touches, m_moving)) {
    m_moving.reset();
    snapAfterMove();
  } else if (tracked(touches, m_resizing)) {
    m_resizing.reset();
  }
}

void NoteBookWidget::touchesCancelled(const QList<ToolTouch> &touches) {
  // A cancel releases either gesture without snapping.
  if (tracked(touches, m_moving))
    m_moving.reset();
  if (tracked(touches, m_resizing))
    m_resizing.reset();
}

void NoteBookWidget::moveByOffset(qreal dx, qreal dy) {
  setCenter(center() + QPointF(dx, dy));
}

void NoteBookWidget::resizeByOffset(qreal dx, qreal dy) {
  const QPointF keep = center();
  // The size is floored at 80 by 30, so a width of 100 with dx -40 becomes 80, not 60. The centre
  // is restored afterwards, so the widget grows or shrinks around it.
  setSize(
      QSizeF(std::max<qreal>(80, m_size.width() + dx), std::max<qreal>(30, m_size.height() + dy)));
  setCenter(keep);
}

QRectF NoteBookWidget::snapFrame(const QRectF &frame, qreal rightLimit) {
  QRectF snapped = frame;
  // A frame whose right edge is at or left of x = 40 moves so that edge sits at 40, e.g. width 100
  // at x -90 goes to x -60. A frame starting past rightLimit moves to start at rightLimit.
  if (frame.x() + frame.width() <= 40)
    snapped.moveLeft(40 - frame.width());
  else if (frame.x() > rightLimit)
    snapped.moveLeft(rightLimit);
  return snapped;
}

QString NoteBookWidget::resourcePath() {
  const NoteBookPtr book = NoteBookManager::sharedNoteBookManager().editingNote();
  // Empty when no note is being edited.
  return book ? book->resourcePath() : QString();
}

bool NoteBookWidget::beginsResizing(const QPointF &) const {
  return false;
}

bool NoteBookWidget::verticalStepAllowed(qreal dy, qreal topLimit) const {
  const QRectF now = frame();
  const qreal top = now.y(), bottom = now.y() + now.height(), height = layerHeight();
  // A step is refused only when it carries an edge across a limit it is inside now, e.g. top 20
  // with topLimit 10 and dy -15 reaches 5 and is refused. A frame already outside the limits may
  // still move.
  const bool crossesTop = top >= topLimit && top + dy < topLimit;
  const bool crossesBottom = bottom <= height && bottom + dy > height;
  return !crossesTop && !crossesBottom;
}

qreal NoteBookWidget::layerHeight() const {
  // The height of the parent item's bounds, or 0 when the widget has no parent.
  return parentItem() ? parentItem()->boundingRect().height() : 0;
}

void NoteBookWidget::forgetTouches() {
  m_moving.reset();
  m_resizing.reset();
}
