#pragma once

#include "QNWeiboError.h"
#include "WeiboPosts.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>

class QNWeiboEngine;
class QNWeiboRequest;

// The posts of the Weibo timeline page and how they are paged: the filter
// (featureType 0 all, 1 first-hand, 2 pictures, 3 video, 4 music,
// 5 mentions), the number of loads since the list was last emptied
// (currentPage), and whether an older-posts load came back empty (atEnd).
// The first load of a list asks for everything; a refresh (page 1 again)
// asks for posts newer than the newest held ("since_id"); each later load
// for posts older than the oldest ("max_id"). Each load cancels the one
// running. Texts are decorated on a worker; the list and the end marker
// change on the main thread, then changed() is sent. A failed or rejected
// load leaves the list as it was and sends loadFailed(), except a cancelled
// one. Main thread.
class WeiboTimeline : public QObject {
  Q_OBJECT
public:
  static inline const QString kIdentifier = QStringLiteral("loadTimeline");
  static constexpr int kMentions = 5;

  WeiboTimeline(QNWeiboEngine *engine, WeiboPosts::TextDecorator decorate,
                QObject *parent = nullptr);
  ~WeiboTimeline() override;

  const QVariantList &timeLines() const { return m_timeLines; }
  int featureType() const { return m_featureType; }
  int currentPage() const { return m_currentPage; }
  bool atEnd() const { return m_atEnd; }
  // A load is running or its batch is being prepared.
  bool loading() const;
  // The table ends in a loading row: more than 10 posts and not at the end.
  bool showsLoadingRow() const { return m_timeLines.size() > 10 && !m_atEnd; }
  // Whether a scroll to offsetY should load older posts.
  bool shouldLoadOlder(qreal offsetY, qreal contentHeight, qreal viewHeight) const;

  // Another filter empties the list and loads its first batch; the current one does nothing.
  void selectFeature(int featureType);
  // Loads the next batch (or, logged out, sends loginNeeded and loads nothing).
  void reloadData();
  // Loads posts newer than those held.
  void refresh();

  // The call for a filter and paging bounds ("0" for none).
  static QNWeiboRequest *timelineRequest(const QNWeiboEngine &engine, int featureType,
                                         const QString &sinceID, const QString &maxID);

Q_SIGNALS:
  void loginNeeded();
  // A first-page load began (the pull-to-refresh header shows it).
  void loadingBegan();
  void loadingFinished();
  void changed();
  void loadFailed();

private:
  void finished(QNWeiboRequest *request, const QVariantMap &result);
  void failed(QNWeiboRequest *request, const QNWeiboError &error);
  void apply(int generation, const QVariantList &batch);

  QPointer<QNWeiboEngine> m_engine;
  WeiboPosts::TextDecorator m_decorate;
  QVariantList m_timeLines;
  QList<QPointer<QNWeiboRequest>> m_requests;
  int m_featureType = 0;
  int m_currentPage = 0;
  bool m_atEnd = false;
  // Counts list resets and loads, so that a batch of an older one is dropped.
  int m_generation = 0;
  int m_preparing = 0;
};
