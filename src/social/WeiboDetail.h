#pragma once

#include "WeiboPosts.h"
#include "WeiboUlti.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

class QNWeiboEngine;
class QNWeiboRequest;

// The post of the Weibo detail page with its comments, newest first, paged
// 50 at a time from the newest down ("max_id" one below the oldest held);
// a batch of fewer than 50 ends the list (atEnd). The post's repost and
// comment counts are asked for on each refresh. Failed calls change
// nothing. Comment texts are decorated on a worker; the list changes on the
// main thread, then commentsChanged() is sent. Main thread.
class WeiboDetail : public QObject {
  Q_OBJECT
public:
  static inline const QString kCommentsIdentifier = QStringLiteral("loadComments");
  static inline const QString kStatusIdentifier = QStringLiteral("loadStatus");
  static constexpr int kBatchSize = 50;

  WeiboDetail(QNWeiboEngine *engine, WeiboPosts::TextDecorator decorate, QObject *parent = nullptr);
  ~WeiboDetail() override;

  const QVariantMap &content() const { return m_content; }
  const QVariantList &comments() const { return m_comments; }
  bool atEnd() const { return m_atEnd; }
  // A comments load of this page is running or its batch is being prepared.
  bool loading() const { return !m_commentRequests.isEmpty() || m_preparing > 0; }
  bool shouldLoadOlder(qreal offsetY, qreal contentHeight, qreal viewHeight) const;

  // A post other than the one shown is kept, reported and refreshed.
  void setContent(const QVariantMap &post);
  // Asks for the counts and loads the comments from the newest again; the
  // list shown is replaced when they arrive, and kept when the load fails.
  void refresh();
  // Loads the next older comments.
  void reloadComments();

Q_SIGNALS:
  void contentChanged();
  void commentsChanged();

private:
  QNWeiboRequest *request(const QString &method, const WeiboParams &params,
                          const QString &identifier);
  void commentsLoaded(const QVariantMap &result);
  void countsLoaded(const QVariantMap &result);

  QPointer<QNWeiboEngine> m_engine;
  WeiboPosts::TextDecorator m_decorate;
  QVariantMap m_content;
  QVariantList m_comments;
  QList<QPointer<QNWeiboRequest>> m_requests;
  QList<QPointer<QNWeiboRequest>> m_commentRequests;
  bool m_atEnd = false;
  // A refresh is under way: its first batch replaces the list.
  bool m_replacing = false;
  int m_generation = 0;
  int m_preparing = 0;
};
