/*
 * Lays attributed text out into a QTextLayout, paints it clipped to the label's size, and maps
 * taps to link runs. Setting the text or font, or a new width, rebuilds the layout through
 * relayout. heightFor runs the same layOut on a throwaway layout, so measured and drawn heights
 * agree. A press on a link is kept, and the release posts the open notification only when it lands
 * on the same link and that link is a web address.
 */
#include "AttributedLabel.h"

#include "common/ExcerptNotifications.h"
#include "common/NotificationCenter.h"
#include "common/URLHelpers.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTextOption>
#include <cmath>
#include <utility>

namespace {
// Each run becomes a format range carrying only its colour; link runs look like any other run of
// that colour.
QList<QTextLayout::FormatRange> formatsOf(const AttributedText &text) {
  QList<QTextLayout::FormatRange> formats;
  formats.reserve(text.runs.size());
  for (const AttributedText::Run &run : text.runs) {
    QTextLayout::FormatRange range;
    range.start = run.start;
    range.length = run.length;
    range.format.setForeground(run.color);
    formats.append(range);
  }
  return formats;
}

// Lays text out in lines of width; returns the height used, at most maxHeight.
qreal layOut(QTextLayout &layout, qreal width, qreal maxHeight) {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  layout.beginLayout();
  qreal height = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, height));
    height += line.height();
    if (height >= maxHeight)
      break;
  }
  layout.endLayout();
  return qMin(height, maxHeight);
}
} // namespace

AttributedLabel::AttributedLabel(const QSizeF &size, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_size(size) {
  setAcceptedMouseButtons(Qt::LeftButton);
}

AttributedLabel::~AttributedLabel() = default;

void AttributedLabel::setText(const AttributedText &text) {
  m_text = text;
  relayout();
}

void AttributedLabel::setFont(const QFont &font) {
  m_font = font;
  relayout();
}

void AttributedLabel::setSize(const QSizeF &size) {
  if (size == m_size)
    return;
  prepareGeometryChange();
  // A height change needs only the geometry update; only a new width changes where lines wrap.
  const bool rewrap = size.width() != m_size.width();
  m_size = size;
  if (rewrap)
    relayout();
}

qreal AttributedLabel::heightFor(const AttributedText &text, qreal width, const QFont &font) {
  // Empty text measures 0 without building a layout.
  if (text.text.isEmpty())
    return 0;
  QTextLayout layout(text.text, font);
  // Rounded up so the reserved space is never short, for example 53.4 becomes 54.
  return std::ceil(layOut(layout, width, kMaxHeight));
}

QString AttributedLabel::linkAt(const QPointF &point) const {
  if (!m_layout)
    return {};
  for (int i = 0; i < m_layout->lineCount(); ++i) {
    const QTextLine line = m_layout->lineAt(i);
    if (point.y() < line.y() || point.y() >= line.y() + line.height())
      continue;
    // A point to the right of the line's text is no link, rather than being snapped to the line's
    // last character.
    if (point.x() > line.naturalTextWidth())
      return {};
    const int position = line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
    for (const AttributedText::Run &run : m_text.runs) {
      // position is a character index, tested against each run's half-open range [start, start +
      // length).
      if (!run.link.isEmpty() && position >= run.start && position < run.start + run.length)
        return run.link;
    }
    return {};
  }
  return {};
}

QRectF AttributedLabel::boundingRect() const {
  return QRectF(QPointF(), m_size);
}

void AttributedLabel::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  if (!m_layout)
    return;
  painter->save();
  painter->setClipRect(boundingRect());
  painter->setPen(m_color);
  // Text with no run colour is drawn in m_color.
  m_layout->draw(painter, QPointF());
  painter->restore();
}

void AttributedLabel::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  m_pressedLink = linkAt(event->pos());
  // An ignored press goes on to the items below, so this label gets no release for it.
  if (m_pressedLink.isEmpty())
    event->ignore();
}

void AttributedLabel::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
  // Clearing the pressed link means a release posts for at most one press.
  const QString link = std::exchange(m_pressedLink, QString());
  if (link.isEmpty() || linkAt(event->pos()) != link || !isWebAddress(QUrl(link)))
    return;
  NotificationCenter::defaultCenter().postNotification(kExcerptOpenWebURLNotification, this,
                                                       {{kExcerptURLKey, link}});
}

void AttributedLabel::relayout() {
  // A fresh layout each time; formats are set before layOut so lines are made with the run
  // colours.
  m_layout = std::make_unique<QTextLayout>(m_text.text, m_font);
  m_layout->setFormats(formatsOf(m_text));
  layOut(*m_layout, m_size.width(), kMaxHeight);
  update();
}
