/*
 * Draws one page tile of the preview: the card picture, then the page's thumbnail or a white page
 * in its place. updateWithPage sets both the identifier and the picture when a tile is reused,
 * while setThumbnail alone fills in a thumbnail that arrives later.
 */
#include "PagePreviewCell.h"

#include "CoverViewDelegate.h"
#include "ShelfArtwork.h"

#include "common/QNButton.h"
#include "shell/ShellArtwork.h"

#include <QPainter>

PagePreviewCell::PagePreviewCell(const QRectF &frame, QGraphicsItem *parent)
    : QNBookCoverView(QRectF(frame.topLeft(), kSize), parent),
      m_deleteButton(new QNButton(ShelfArtwork::icon(QStringLiteral("book_delete_btn")),
                                  ShelfArtwork::icon(QStringLiteral("book_delete_btns")), this)) {
  m_deleteButton->setData(0, 100);
  m_deleteButton->setZValue(10);
  // At x 206 the badge sits near the right edge of the 215-wide card.
  m_deleteButton->setCenter(QPointF(206, 7));
  m_deleteButton->setVisible(false);
  connect(m_deleteButton, &QNButton::clicked, this, &PagePreviewCell::deletePage);
}

void PagePreviewCell::updateWithPage(const QString &pageIdentifier, const QImage &thumb) {
  m_pageIdentifier = pageIdentifier;
  setThumbnail(thumb);
}

void PagePreviewCell::setThumbnail(const QImage &thumb) {
  m_thumb = thumb;
  update();
}

void PagePreviewCell::setIsEditing(bool editing) {
  QNBookCoverView::setIsEditing(editing);
  m_deleteButton->setVisible(editing);
}

void PagePreviewCell::deletePage() {
  // Without a delegate the button does nothing.
  if (delegate())
    delegate()->deleteCover(this);
}

void PagePreviewCell::paintCover(QPainter *painter) {
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  const QPixmap card = ShellArtwork::picture(QStringLiteral("thumbnail_bg"), kSize);
  painter->drawPixmap(QRectF(QPointF(), kSize), card, card.rect());
  // A null thumbnail means it is still loading: a white page holds its place.
  if (m_thumb.isNull())
    painter->fillRect(kThumbFrame, Qt::white);
  else
    painter->drawImage(kThumbFrame, m_thumb);
}
