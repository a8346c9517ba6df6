/*
 * Computes the shelf layout from public fields: settle normalises the inputs and derives rowCount
 * and paddingWidth. Every other method reads the settled values to turn indexes into frames and
 * back, or an offset into rows and covers. settle must run after any input changes, because the
 * other methods divide by rowHight and numberPerRow.
 */
#include "ShelfGrid.h"

#include <algorithm>
#include <cmath>

void ShelfGrid::settle() {
  numberPerRow = std::max(1, numberPerRow);
  coverCount = std::max(0, coverCount);
  if (rowHight <= 0)
    rowHight = 1;
  // Ceiling division: 7 covers at 3 per row make 3 rows, and 0 covers make 0. For padding, width
  // 320 with 10-point margins and three 80-point covers gives (320 − 20 − 240) / 2 = 30.
  rowCount = (coverCount + numberPerRow - 1) / numberPerRow;
  // One cover per row has no gap to spread.
  paddingWidth = numberPerRow > 1
                     ? std::max(0.0, (width - 2 * marginWidth - numberPerRow * coverSize.width()) /
                                         (numberPerRow - 1))
                     : 0;
}

qreal ShelfGrid::contentHeight(qreal viewHeight) const {
  const qreal height = headerHight + rowCount * rowHight;
  return height > viewHeight ? height : viewHeight + 1;
}

QRectF ShelfGrid::frameForIndex(int index) const {
  const int column = index % numberPerRow;
  const int row = index / numberPerRow;
  // Index 4 at 3 per row, with 80-point covers, 30 padding and a 10 margin, is column 1, row 1: x
  // = 10 + 110 = 120, and y = header + 10 + rowHight.
  return QRectF(QPointF(marginWidth + column * (coverSize.width() + paddingWidth),
                        headerHight + paddingHeight + row * rowHight),
                coverSize);
}

QRectF ShelfGrid::frameForCell(int row) const {
  return QRectF(0, headerHight + row * rowHight, width, rowHight);
}

int ShelfGrid::indexOfRect(const QRectF &rect) const {
  const QPointF centre = rect.center();
  const qreal step = paddingWidth + coverSize.width();
  // The column is held to a real one, so a centre over a margin maps to the end column; a step of
  // 0 gives column 0.
  const int column =
      step > 0 ? std::clamp(int(std::floor((centre.x() - marginWidth) / step)), 0, numberPerRow - 1)
               : 0;
  const int row = int(std::floor((centre.y() - headerHight) / rowHight));
  // The row is not clamped, but the index is held between 0 and the last cover: a centre above the
  // rows gives 0 and one past the end gives the last cover.
  return std::clamp(column + numberPerRow * row, 0, std::max(0, coverCount - 1));
}

ShelfRange ShelfGrid::rowsForOffset(qreal offset, qreal viewHeight) const {
  // With rowHight 100, offset 250 and a 400-point view, the rows are 2 to 6, a length of 5.
  const int first = std::max(0, int(std::floor(offset / rowHight)));
  const int last = int(std::floor((offset + viewHeight) / rowHight));
  return {first, std::max(0, last - first + 1)};
}

ShelfRange ShelfGrid::coversOfRows(const ShelfRange &rows) const {
  const int location = numberPerRow * rows.location;
  // Rows past the covers give an empty range at their first index, and the last row may be partly
  // filled: with 7 covers at 3 per row, rows {2, 2} give covers {6, 1}.
  if (location >= coverCount)
    return {location, 0};
  return {location, std::min(numberPerRow * rows.length, coverCount - location)};
}
