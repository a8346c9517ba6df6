/*
 * Shows a page label centred between two arrow buttons and turns an arrow click or a horizontal
 * swipe across the bar into the prePage or nextPage signal. setPageText runs the layout again,
 * because the label's position depends on the width of its text.
 */
#include "NotePageBottomBar.h"

#include "common/ImageHelpers.h"
#include "common/QNButton.h"

#include <QFont>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QPixmap>
#include <cmath>

namespace {
// The pressed image is the normal artwork name with 's' appended, so "left_arrow" is paired with
// "left_arrows".
QNButton *arrowButton(const QString &normal, QGraphicsItem *parent) {
  return new QNButton(QPixmap::fromImage(artworkImage(normal)),
                      QPixmap::fromImage(artworkImage(normal + QLatin1Char('s'))), parent);
}
} // namespace

NotePageBottomBar::NotePageBottomBar(QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_label(new QGraphicsSimpleTextItem(this)),
      m_left(arrowButton(QStringLiteral("left_arrow"), this)),
      m_right(arrowButton(QStringLiteral("right_arrow"), this)) {
  QFont font = m_label->font();
  font.setPointSizeF(16);
  m_label->setFont(font);
  m_label->setBrush(Qt::black);
  setAcceptedMouseButtons(Qt::LeftButton);
  connect(m_left, &QNButton::clicked, this, &NotePageBottomBar::prePage);
  connect(m_right, &QNButton::clicked, this, &NotePageBottomBar::nextPage);
}

void NotePageBottomBar::setPageText(const QString &text) {
  m_label->setText(text);
  // The layout reads only size() and the label, so passing a null event is enough to re-centre the
  // label for the new text.
  resizeEvent(nullptr);
}

QString NotePageBottomBar::pageText() const {
  return m_label->text();
}

void NotePageBottomBar::resizeEvent(QGraphicsSceneResizeEvent *) {
  const QSizeF bar = size();
  const qreal middle = bar.height() / 2 - 3;
  m_left->setPos(10, middle - m_left->size().height() / 2);
  m_right->setPos(bar.width() - 10 - m_right->size().width(),
                  middle - m_right->size().height() / 2);
  // The label's 100 by 40 box is centred; the text is centred in it.
  const QRectF text = m_label->boundingRect();
  m_label->setPos((bar.width() - text.width()) / 2, (bar.height() - text.height()) / 2);
}

void NotePageBottomBar::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  // Accepting the press is what lets the release reach this bar, so a swipe can be measured.
  event->accept();
}

void NotePageBottomBar::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
  const QPointF travel = event->pos() - event->buttonDownPos(Qt::LeftButton);
  // A release counts only when it moved at least kSwipeDistance sideways and further sideways than
  // up or down; a travel of (-30, 40) is ignored.
  if (std::abs(travel.x()) < kSwipeDistance || std::abs(travel.x()) <= std::abs(travel.y()))
    return;
  // A leftward swipe turns forward and a rightward swipe turns back.
  if (travel.x() < 0)
    Q_EMIT nextPage();
  else
    Q_EMIT prePage();
}
