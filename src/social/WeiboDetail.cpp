/*
 * Fetches a post's counts and its comment pages through QNWeiboEngine requests. Each request stays
 * in m_requests until it is done, so the destructor can detach and cancel any still alive. refresh
 * sets m_replacing, bumps m_generation and reloads the comments. Batches are decorated on a worker
 * and applied on the main thread only if their generation is still current. A new comments request
 * cancels those still in m_commentRequests.
 */
#include "WeiboDetail.h"

#include "QNWeiboEngine.h"
#include "QNWeiboRequest.h"
#include "WeiboJson.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {
const QString kID = QStringLiteral("id");
} // namespace

WeiboDetail::WeiboDetail(QNWeiboEngine *engine, WeiboPosts::TextDecorator decorate, QObject *parent)
    : QObject(parent), m_engine(engine), m_decorate(std::move(decorate)) {}

WeiboDetail::~WeiboDetail() {
  // Disconnecting before cancelling keeps any signal from the cancel from reaching this object
  // while it is being destroyed.
  for (const QPointer<QNWeiboRequest> &request : m_requests) {
    if (request) {
      request->disconnect(this);
      request->cancel();
    }
  }
}

bool WeiboDetail::shouldLoadOlder(qreal offsetY, qreal contentHeight, qreal viewHeight) const {
  // Needs at least 11 comments. Example: content 2000 and view 700 need offsetY above 2000 - 700 -
  // 40 = 1260.
  return !loading() && m_comments.size() >= 11 && !m_atEnd &&
         offsetY > contentHeight - viewHeight - 40;
}

void WeiboDetail::setContent(const QVariantMap &post) {
  // The same post again leaves everything as it is and loads nothing.
  if (post == m_content)
    return;
  m_content = post;
  Q_EMIT contentChanged();
  refresh();
}

void WeiboDetail::refresh() {
  if (m_content.isEmpty() || !m_engine)
    return;
  const QString id = WeiboJson::text(m_content.value(kID));
  QNWeiboRequest *status = request(QStringLiteral("statuses/count.json"),
                                   {{QStringLiteral("ids"), id}}, kStatusIdentifier);
  connect(status, &QNWeiboRequest::didFinishLoadingWithResult, this,
          [this](QNWeiboRequest *, const QVariantMap &result) { countsLoaded(result); });
  // The comments shown stay until the newest batch replaces them.
  m_replacing = true;
  // Batches still being decorated from before this refresh are dropped when they finish.
  ++m_generation;
  reloadComments();
}

void WeiboDetail::reloadComments() {
  if (m_content.isEmpty() || !m_engine)
    return;
  // "0" asks for the newest comments. Otherwise an oldest held id of 9001 gives max_id 9000.
  const QString maxID = m_comments.isEmpty() || m_replacing
                            ? QStringLiteral("0")
                            : QString::number(WeiboPosts::idOf(m_comments.last()) - 1);
  // Iterates a copy, because the done handler removes entries from m_commentRequests.
  for (const QPointer<QNWeiboRequest> &running : QList(m_commentRequests)) {
    if (running)
      running->cancel();
  }
  QNWeiboRequest *comments = request(QStringLiteral("comments/show.json"),
                                     {{QStringLiteral("id"), WeiboJson::text(m_content.value(kID))},
                                      {QStringLiteral("since_id"), QStringLiteral("0")},
                                      {QStringLiteral("max_id"), maxID}},
                                     kCommentsIdentifier);
  m_commentRequests.append(comments);
  connect(comments, &QNWeiboRequest::done, this,
          [this](QNWeiboRequest *done) { m_commentRequests.removeAll(done); });
  connect(comments, &QNWeiboRequest::didFinishLoadingWithResult, this,
          [this](QNWeiboRequest *, const QVariantMap &result) { commentsLoaded(result); });
}

QNWeiboRequest *WeiboDetail::request(const QString &method, const WeiboParams &params,
                                     const QString &identifier) {
  QNWeiboRequest *made = QNWeiboRequest::apiRequestWithMethod(
      *m_engine, method, QStringLiteral("GET"), params, identifier, true);
  // Tracked until done, so the destructor can cancel it.
  m_requests.append(made);
  connect(made, &QNWeiboRequest::done, this,
          [this](QNWeiboRequest *done) { m_requests.removeAll(done); });
  // Every outcome is reported later, so the caller connects after this.
  m_engine->addRequest(made);
  return made;
}

void WeiboDetail::commentsLoaded(const QVariantMap &result) {
  const QVariant list =
      result.value(QNWeiboRequest::kResultJsonData).toMap().value(QStringLiteral("comments"));
  // An error, or an answer without a "comments" list, changes nothing; loading() still clears
  // through done.
  if (result.contains(QNWeiboRequest::kResultError) || list.typeId() != QMetaType::QVariantList)
    return;
  const QVariantList batch = list.toList();
  ++m_preparing;
  auto *watcher = new QFutureWatcher<QVariantList>(this);
  connect(watcher, &QFutureWatcher<QVariantList>::finished, this,
          [this, watcher, generation = m_generation, ended = batch.size() < kBatchSize] {
            --m_preparing;
            // A batch from an older generation is discarded, but commentsChanged is still sent
            // because m_preparing changed, and with it loading().
            if (generation == m_generation) {
              // A replacing batch sets atEnd from itself alone; while paging, atEnd stays set once
              // a short batch has come.
              m_atEnd = (m_atEnd && !m_replacing) || ended;
              // A refresh's batch merges into an empty list, so the held comments are replaced
              // only when it arrives.
              m_comments =
                  WeiboPosts::merged(m_replacing ? QVariantList() : m_comments, watcher->result());
              m_replacing = false;
            }
            watcher->deleteLater();
            Q_EMIT commentsChanged();
          });
  // QtConcurrent::run copies the batch and the decorator into the task.
  watcher->setFuture(QtConcurrent::run(WeiboPosts::decorated, batch, m_decorate));
}

void WeiboDetail::countsLoaded(const QVariantMap &result) {
  if (result.contains(QNWeiboRequest::kResultError))
    return;
  const QVariantList counts = result.value(QNWeiboRequest::kResultJsonData).toList();
  // Only a list whose first entry is an object is used; otherwise the counts stay as they are.
  if (counts.isEmpty() || counts.first().typeId() != QMetaType::QVariantMap)
    return;
  const QVariantMap first = counts.first().toMap();
  // The answer's "reposts" and "comments" are stored under the post's own count keys, then
  // reported through contentChanged.
  m_content.insert(QStringLiteral("reposts_count"), first.value(QStringLiteral("reposts")));
  m_content.insert(QStringLiteral("comments_count"), first.value(QStringLiteral("comments")));
  Q_EMIT contentChanged();
}
