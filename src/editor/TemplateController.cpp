/*
 * Lays out the built-in backgrounds as a clipped column of preview cells inside the popover
 * content, and turns touches on it into scrolling or a choice. A press records the offset, and a
 * move beyond the drag slop scrolls through scrollTo. A release without a drag maps the point to a
 * row and emits that row's path. m_offset is shared by scrolling, cell positions and the row hit
 * test.
 */
#include "TemplateController.h"

#include "BackgroundPreviewCell.h"
#include "common/FolderPaths.h"
#include "store/TemplateManager.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>

namespace {
constexpr qreal kMargin = 25;
// A press that moves further than this scrolls instead of choosing.
constexpr qreal kDragSlop = 8;

// A plain clipping frame for the rows.
class Clip : public QGraphicsObject {
public:
  Clip(const QSizeF &size, QGraphicsItem *parent) : QGraphicsObject(parent), m_size(size) {
    // Clipping to the frame hides the parts of cells that are scrolled above or below the table.
    setFlag(ItemClipsChildrenToShape);
  }
  QRectF boundingRect() const override { return QRectF(QPointF(), m_size); }
  void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

private:
  QSizeF m_size;
};

QString templatePath(const QString &name) {
  return resourcePathWithName(QStringLiteral("template/%1").arg(name));
}
} // namespace

TemplateController::TemplateController(QGraphicsItem *parent) : QGraphicsObject(parent) {
  setAcceptedMouseButtons(Qt::LeftButton);
  // The table sits inside a 25-point margin: in the 250 by 750 content it is 200 by 700 at (25,
  // 25).
  const QRectF table = tableRect();
  m_table = new Clip(table.size(), this);
  m_table->setPos(table.topLeft());
  const TemplateManager &templates = TemplateManager::sharedTemplateManager();
  const QStringList &backgrounds = templates.builtInBackgrounds();
  const QStringList &thumbs = templates.builtInBackgroundThumbs();
  // Rows follow the backgrounds list; a thumbs list shorter than it leaves the trailing cells
  // without a picture.
  for (int row = 0; row < backgrounds.size(); ++row) {
    auto *cell = new BackgroundPreviewCell(QSizeF(table.width(), kRowHeight), m_table);
    cell->setPos(0, row * kRowHeight);
    // An unreadable thumbnail leaves its row empty.
    if (row < thumbs.size())
      cell->setThumb(QImage(templatePath(thumbs.at(row))));
    m_cells.append(cell);
    m_paths.append(templatePath(backgrounds.at(row)));
  }
}

QString TemplateController::backgroundPath(int row) const {
  // value returns an empty string for a row out of range.
  return m_paths.value(row);
}

QRectF TemplateController::tableRect() const {
  return boundingRect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

QRectF TemplateController::boundingRect() const {
  return QRectF(QPointF(), contentSizeForViewInPopover());
}

void TemplateController::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}

void TemplateController::scrollTo(qreal offset) {
  // Example: three rows of 250 in a 700-high table allow at most 50. Rows that do not fill the
  // table give 0, so they cannot scroll.
  const qreal most = std::max(0.0, m_cells.size() * kRowHeight - tableRect().height());
  m_offset = std::clamp(offset, 0.0, most);
  for (int row = 0; row < m_cells.size(); ++row)
    m_cells.at(row)->setPos(0, row * kRowHeight - m_offset);
}

void TemplateController::mousePressEvent(QGraphicsSceneMouseEvent *) {
  m_pressOffset = m_offset;
  m_dragging = false;
}

void TemplateController::mouseMoveEvent(QGraphicsSceneMouseEvent *event) {
  const QPointF moved = event->pos() - event->buttonDownPos(Qt::LeftButton);
  // Once the slop is passed, the press stays a drag until the next press, even if the finger comes
  // back.
  if (!m_dragging && std::abs(moved.y()) > kDragSlop)
    m_dragging = true;
  // Scrolling follows the finger from the offset at the press: moving up 30 points raises the
  // offset by 30.
  if (m_dragging)
    scrollTo(m_pressOffset - moved.y());
}

void TemplateController::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
  if (m_dragging)
    return;
  // A release outside the visible table does nothing.
  const QPointF inTable = m_table->mapFromItem(this, event->pos());
  if (!m_table->boundingRect().contains(inTable))
    return;
  // Example: a release at y 100 in the table with offset 300 picks row int(400 / 250) = 1.
  const int row = int((inTable.y() + m_offset) / kRowHeight);
  if (row >= 0 && row < m_paths.size())
    Q_EMIT didSelectBackground(m_paths.at(row));
}

void TemplateController::wheelEvent(QGraphicsSceneWheelEvent *event) {
  // Half the wheel delta is scrolled: a delta of 120 lowers the offset by 60, clamped at 0.
  scrollTo(m_offset - event->delta() / 2.0);
}
