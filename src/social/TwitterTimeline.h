#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QVariantList>

class QNTwitterEngine;

// The home timeline of the signed-in Twitter account as the reader holds it: posts newest
// first (by "id", each once), the number of loads since the list was last reset
// (currentPage), and whether an older-posts load came back empty (atEnd, never reset). Load 1
// after a reset asks for posts newer than the newest held ("since_id"), later loads for posts
// older than the oldest ("max_id" one below its id). The REST version-1 base is the API host's
// "/1/". Each post gets "attributedText" (a retweet's retweeted post "@<name>:<text>") on a
// worker; the list and the end marker change on the main thread, then changed() is sent.
//
// A failed load, or an answer that is not a list of posts (the service's error object, a web
// page, cut-off JSON), changes nothing and sends loadFailed(). Entries that are not objects or
// have no id are left out; every other field may be missing. Main thread; the engine must
// outlive the timeline.
class TwitterTimeline : public QObject {
  Q_OBJECT
public:
  // With more posts than this the table ends in a loading row (until the end).
  static constexpr int kLoadingRowAfter = 10;

  explicit TwitterTimeline(QNTwitterEngine *engine, QObject *parent = nullptr);
  ~TwitterTimeline() override;

  const QVariantList &timeLines() const { return m_timeLines; }
  int currentPage() const { return m_currentPage; }
  bool atEnd() const { return m_atEnd; }
  // A load is running or its batch is being prepared.
  bool loading() const { return m_running > 0; }
  bool showsLoadingRow() const { return m_timeLines.size() > kLoadingRowAfter && !m_atEnd; }
  // Whether a table scrolled to offsetY should load older posts: nothing loading, more than
  // kLoadingRowAfter posts, not at the end, and the bottom within 40 points of the end.
  bool shouldLoadOlder(qreal offsetY, qreal contentHeight, qreal viewHeight) const;

  // Loads the next batch, or, signed out, sends loginNeeded() and loads nothing.
  void reloadData();
  // Pull to refresh: the next load asks for posts newer than those held.
  void refresh();

  // "@<name>:<text>" for a retweet's retweeted post, the text for any other post; each post
  // that is an object with an id, with its "attributedText". Any thread.
  static QVariantList attributed(const QVariantList &batch);

Q_SIGNALS:
  void loginNeeded();
  // A newer-posts load began (the pull-to-refresh header shows it).
  void loadingBegan();
  void loadingFinished();
  void changed();
  void loadFailed();

private:
  void finished(int page, const QByteArray &body);
  void apply(int page, const QVariantList &batch);
  void done();

  QPointer<QNTwitterEngine> m_engine;
  QNetworkAccessManager m_network;
  QVariantList m_timeLines;
  int m_currentPage = 0;
  bool m_atEnd = false;
  int m_running = 0;
};
