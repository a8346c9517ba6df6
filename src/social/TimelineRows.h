#pragma once

#include "TimelineTableView.h"
#include "WeiboLoadingCell.h"

#include <QObject>
#include <QString>
#include <QVariantList>

// The rows of a timeline page's table: one Cell per post (reused under
// identifier, as high as Cell::heightForContent of the post), then the loading
// row while the list shows one; and the table following its timeline (a
// TwitterTimeline or a WeiboTimeline). Main thread.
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

// The notice "TIP" / "NetWork Fail" of a load that failed; the rows stay.
void showLoadFailed();

// Keeps table showing timeline: it reloads as the list changes, ends its pull-to-refresh with
// each load and gives a failed load its notice.
template <typename Timeline> void follow(Timeline *timeline, TimelineTableView *table) {
  QObject::connect(timeline, &Timeline::changed, table, &TimelineTableView::reloadData);
  QObject::connect(timeline, &Timeline::loadingFinished, table, &TimelineTableView::doneLoading);
  QObject::connect(timeline, &Timeline::loadFailed, table, &showLoadFailed);
}

// Loads older posts once the end of the table comes into view.
template <typename Timeline>
void loadOlderAtEnd(Timeline *timeline, const TimelineTableView &table) {
  if (timeline && timeline->shouldLoadOlder(table.contentOffset(), table.contentHeight(),
                                            table.size().height()))
    timeline->reloadData();
}
} // namespace TimelineRows
