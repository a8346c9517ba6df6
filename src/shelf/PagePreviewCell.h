#pragma once

#include "QNBookCoverView.h"

#include <QImage>

class QNButton;

// One page of the page preview: the card picture with the page's thumbnail
// on it (a plain white page until the thumbnail is there) and, in edit mode,
// a delete button (tag 100) that hands the cell to its delegate at once,
// without asking. Always 215 x 265 points, whatever frame it is given; its
// delete button reaches past its corner. Main thread.
class PagePreviewCell : public QNBookCoverView {
  Q_OBJECT
public:
  static constexpr QSizeF kSize{215, 265};
  static constexpr QRectF kThumbFrame{8, 5, 200, 250};

  explicit PagePreviewCell(const QRectF &frame = {}, QGraphicsItem *parent = nullptr);

  // Shows the page with that identifier and its thumbnail (null: not there yet).
  void updateWithPage(const QString &pageIdentifier, const QImage &thumb);
  void setThumbnail(const QImage &thumb);
  QString pageIdentifier() const { return m_pageIdentifier; }
  QImage thumbnail() const { return m_thumb; }

  void setIsEditing(bool editing) override;
  // The delete button's action.
  void deletePage();
  QNButton *deleteButton() const { return m_deleteButton; }

protected:
  void paintCover(QPainter *painter) override;

private:
  QString m_pageIdentifier;
  QImage m_thumb;
  QNButton *m_deleteButton;
};
