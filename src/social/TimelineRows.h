#pragma once

#include "TimelineTableView.h"
#include "WeiboLoadingCell.h"

#include <QString>
#include <QVariantList>

// The rows of a timeline page's table: one Cell per post (reused under
// identifier, as high as Cell::heightForContent of the post), then the loading
// row while the list shows one. Main thread.
namespace TimelineRows {
inline int count(const QVariantList &posts, bool loadingRow) {
  return int(posts.size()) + (loadingRow ? 1 : 0);
}

template <typename Cell> qreal height(const QVariantList &posts, int row) {
  return row < posts.size() ? Cell::heightForContent(posts.at(row).toMap())
                            : WeiboLoadingCell::kHeight;
}

template <typename Cell>
QGraphicsWidget *cell(TimelineTableView &table, const QVariantList &posts, int row,
                      const QString &identifier) {
  if (row >= posts.size())
    return table.dequeueReusableCell<WeiboLoadingCell>(WeiboLoadingCell::kIdentifier,
                                                       [] { return new WeiboLoadingCell; });
  auto *cell = table.dequeueReusableCell<Cell>(identifier, [&] { return new Cell(identifier); });
  cell->resize(table.size().width(), height<Cell>(posts, row));
  cell->updateWithDataDictionary(posts.at(row).toMap());
  return cell;
}
} // namespace TimelineRows
