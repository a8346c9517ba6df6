#pragma once

#include <QRectF>
#include <QSizeF>

// A run of indexes (covers or rows): location and length.
struct ShelfRange {
  int location = 0;
  int length = 0;
  bool contains(int i) const { return i >= location && i < location + length; }
  int end() const { return location + length; }
  bool operator==(const ShelfRange &) const = default;
};

// The arithmetic of a shelf: where each cover and row stands, which cover a
// rect is over, and which rows and covers an offset shows. A plain value,
// remade whenever the data source or the width changes. All in points, in the
// content's coordinates (y counts from the top of the header band).
//
// settle() holds the invariants the arithmetic needs: numberPerRow at least 1,
// rowHight above 0, rowCount covering coverCount, and paddingWidth the gap that
// spreads a row's covers between the margins (never negative; 0 with one
// cover per row).
struct ShelfGrid {
  int numberPerRow = 1;
  int coverCount = 0;
  int rowCount = 0;
  qreal rowHight = 1;
  qreal marginWidth = 10;
  qreal paddingWidth = 0;
  qreal paddingHeight = 10;
  QSizeF coverSize;
  qreal headerHight = 0;
  // The width the rows span (the cover layer's).
  qreal width = 0;

  void settle();
  // At least one point taller than viewHeight, so a short shelf still scrolls and bounces.
  qreal contentHeight(qreal viewHeight) const;
  QRectF frameForIndex(int index) const;
  QRectF frameForCell(int row) const;
  // The index whose slot holds the rect's centre, held within the covers.
  int indexOfRect(const QRectF &rect) const;
  // The rows a view of viewHeight scrolled to offset meets (the header band not
  // subtracted, as rows are counted from the content's top).
  ShelfRange rowsForOffset(qreal offset, qreal viewHeight) const;
  // The covers on those rows; empty when they lie past the last cover.
  ShelfRange coversOfRows(const ShelfRange &rows) const;
};
