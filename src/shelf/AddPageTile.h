#pragma once

#include "QNBookCoverView.h"

// The last tile of the page preview, which appends a page: the card picture
// stretched over the tile and the plus sign centred on it. It cannot be
// lifted. Main thread.
class AddPageTile : public QNBookCoverView {
  Q_OBJECT
public:
  explicit AddPageTile(const QRectF &frame = QRectF(0, 0, 100, 200),
                       QGraphicsItem *parent = nullptr);

protected:
  void paintCover(QPainter *painter) override;
};
