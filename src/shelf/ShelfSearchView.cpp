/*
 * Shows a one-line search field and, under it, up to kMostRows result rows from the index. Each
 * row gives a notebook name; a page hit adds the page number and an excerpt with the match marked.
 * Edits to the field and changes in the index both run refresh, which replaces the hits and with
 * them the item's height. A press marks the row under it, and a release on that same row clears
 * the field and emits hitChosen with the hit and the query it came from.
 */
#include "ShelfSearchView.h"

#include "common/Localization.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QPainter>
#include <QTextDocument>

namespace {
constexpr qreal kInset = 12;
const QColor kInk(60, 45, 30);
const QColor kMatch(255, 214, 92);

// The text around the first place the query shows in it (any case), with
// where the query lies in that excerpt.
struct Excerpt {
  QString text;
  qsizetype start = -1;
  qsizetype length = 0;
};

// White space is collapsed first so the excerpt fits on one row. A match at 100 gives line.mid(70,
// 90) with the query at 30; a match at 10 starts the excerpt at 0 with the query at 10. Without a
// match, the first 80 characters are returned with start -1.
Excerpt excerpt(const QString &text, const QString &query) {
  const QString line = text.simplified();
  const qsizetype at = line.indexOf(query.simplified(), 0, Qt::CaseInsensitive);
  if (at < 0)
    return {line.left(80), -1, 0};
  const qsizetype from = std::max<qsizetype>(0, at - 30);
  return {line.mid(from, 90), at - from, query.simplified().size()};
}
} // namespace

ShelfSearchView::ShelfSearchView(NoteSearchIndex *index, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_index(index), m_field(new QGraphicsTextItem(this)) {
  m_field->setTextInteractionFlags(Qt::TextEditorInteraction);
  m_field->setPos(kInset + 6, 4);
  QFont font = m_field->font();
  font.setPixelSize(18);
  m_field->setFont(font);
  m_field->setDefaultTextColor(kInk);
  connect(m_field->document(), &QTextDocument::contentsChanged, this, &ShelfSearchView::refresh);
  connect(m_index, &NoteSearchIndex::changed, this, &ShelfSearchView::refresh);
}

QString ShelfSearchView::query() const {
  return m_field->toPlainText();
}

void ShelfSearchView::setWidth(qreal width) {
  prepareGeometryChange();
  m_width = width;
  m_field->setTextWidth(width - 2 * kInset - 12);
}

QRectF ShelfSearchView::boundingRect() const {
  // The height follows the hits: the field and its 8-point gap, then one row each, so three hits
  // give 36 + 8 + 3 * 58 = 218.
  return QRectF(0, 0, m_width, kFieldHeight + 8 + kRowHeight * m_hits.size());
}

QRectF ShelfSearchView::rowRect(int row) const {
  return QRectF(kInset, kFieldHeight + 8 + row * kRowHeight, m_width - 2 * kInset, kRowHeight);
}

void ShelfSearchView::refresh() {
  // One line only: a new line ends the query.
  if (const QString text = query(); text.contains(QLatin1Char('\n'))) {
    // Setting the text fires contentsChanged again, which comes back here with a single line and
    // runs the search, so this pass stops.
    m_field->setPlainText(text.simplified());
    return;
  }
  // Called before m_hits changes, since the bounding rect is derived from its size.
  prepareGeometryChange();
  m_hits = m_index->search(query(), kMostRows);
  update();
}

void ShelfSearchView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->setRenderHint(QPainter::Antialiasing);
  const QRectF field(kInset, 2, m_width - 2 * kInset, kFieldHeight);
  painter->setPen(QPen(kInk.lighter(180), 1));
  painter->setBrush(QColor(255, 252, 244));
  painter->drawRoundedRect(field, 8, 8);
  // The placeholder is painted only while the field is empty, in the field's font.
  if (query().isEmpty()) {
    painter->setPen(kInk.lighter(250));
    QFont font = m_field->font();
    painter->setFont(font);
    painter->drawText(field.adjusted(10, 0, 0, 0), Qt::AlignVCenter,
                      localizedString(QStringLiteral("SEARCH NOTES")));
  }
  for (int row = 0; row < m_hits.size(); ++row)
    paintRow(*painter, row);
}

void ShelfSearchView::paintRow(QPainter &painter, int row) const {
  const NoteSearchIndex::Hit &hit = m_hits[row];
  const QRectF box = rowRect(row);
  painter.setPen(QPen(kInk.lighter(200), 0.5));
  painter.setBrush(row == m_pressedRow ? QColor(240, 228, 205) : QColor(255, 252, 244));
  painter.drawRect(box);
  const NoteBookPtr book =
      NoteBookManager::sharedNoteBookManager().bookWithIdentifier(hit.notebook);
  QString heading = book ? book->name() : QString();
  // A hit with a negative page index stands for a notebook and shows only its name; page numbers
  // count from 1, so index 0 reads as page 1.
  if (hit.pageIndex >= 0)
    heading += QStringLiteral(" · ") + localizedString(QStringLiteral("PAGE %d"))
                                           .replace("%d", QString::number(hit.pageIndex + 1));
  QFont font = m_field->font();
  font.setPixelSize(15);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(kInk);
  painter.drawText(box.adjusted(10, 6, -10, 0), Qt::AlignLeft | Qt::AlignTop, heading);
  if (hit.pageIndex < 0)
    return;
  // The text that matched, the match on a marker-yellow ground.
  font.setBold(false);
  painter.setFont(font);
  const Excerpt shown = excerpt(hit.text, query());
  const QFontMetricsF metrics(font);
  QPointF at(box.left() + 10, box.top() + 30 + metrics.ascent());
  const QString before = shown.start < 0 ? shown.text : shown.text.left(shown.start);
  painter.drawText(at, before);
  if (shown.start < 0)
    return;
  // The match and then the rest are each drawn after the advance of what came before, so the three
  // pieces join into one line.
  at.rx() += metrics.horizontalAdvance(before);
  const QString match = shown.text.mid(shown.start, shown.length);
  const qreal width = metrics.horizontalAdvance(match);
  painter.fillRect(QRectF(at.x(), at.y() - metrics.ascent(), width, metrics.height()), kMatch);
  painter.drawText(at, match);
  painter.drawText(at + QPointF(width, 0), shown.text.mid(shown.start + shown.length));
}

void ShelfSearchView::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  m_pressedRow = -1;
  for (int row = 0; row < m_hits.size(); ++row) {
    if (rowRect(row).contains(event->pos()))
      m_pressedRow = row;
  }
  // Ignored, the press is not grabbed by this item, so no release for it comes here.
  if (m_pressedRow < 0) {
    // A tap on the field puts the caret in it.
    m_field->setFocus();
    event->ignore();
    return;
  }
  update();
}

void ShelfSearchView::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
  const int row = std::exchange(m_pressedRow, -1);
  update();
  if (row < 0 || !rowRect(row).contains(event->pos()))
    return;
  // The hit is copied and the query kept before the field is cleared, because clearing runs
  // refresh, which replaces m_hits with the results for an empty query.
  const NoteSearchIndex::Hit hit = m_hits[row];
  const QString asked = query();
  m_field->setPlainText(QString());
  m_field->clearFocus();
  Q_EMIT hitChosen(hit, asked);
}
