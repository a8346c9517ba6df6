/*
 * Keeps the loaded timeline of one feature and pages it through the engine. reloadData sends a
 * request with since_id for a refresh (page 1) or max_id for older posts; finished decorates the
 * statuses on a worker thread, and apply merges them on the main thread. Each reload and feature
 * switch bumps m_generation, so batches from superseded requests are not merged. loading counts
 * requests in flight and batches still being decorated, so callers do not start overlapping loads.
 */
#include "WeiboTimeline.h"

#include "QNWeiboEngine.h"
#include "QNWeiboRequest.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

WeiboTimeline::WeiboTimeline(QNWeiboEngine *engine, WeiboPosts::TextDecorator decorate,
                             QObject *parent)
    : QObject(parent), m_engine(engine), m_decorate(std::move(decorate)) {}

WeiboTimeline::~WeiboTimeline() {
  for (const QPointer<QNWeiboRequest> &request : m_requests) {
    if (request) {
      // Signals are cut before cancelling, so a cancelled request cannot call back into this
      // object while it is being destroyed.
      request->disconnect(this);
      request->cancel();
    }
  }
}

bool WeiboTimeline::loading() const {
  return m_preparing > 0 || !m_requests.isEmpty() ||
         (m_engine && !m_engine->requestsWithIdentifer(kIdentifier).isEmpty());
}

bool WeiboTimeline::shouldLoadOlder(qreal offsetY, qreal contentHeight, qreal viewHeight) const {
  // At least 11 posts are needed before paging starts, and the trigger zone is the last 40 points;
  // for content 2000 high and a view 600 high, the offset must pass 1360.
  return !loading() && m_timeLines.size() >= 11 && !m_atEnd &&
         offsetY > contentHeight - viewHeight - 40;
}

void WeiboTimeline::selectFeature(int featureType) {
  // Re-selecting the current feature, or picking one outside 0 to kMentions, does nothing.
  if (featureType == m_featureType || featureType < 0 || featureType > kMentions)
    return;
  m_featureType = featureType;
  m_atEnd = false;
  m_currentPage = 0;
  m_timeLines.clear();
  // Invalidates batches still being decorated for the old feature.
  ++m_generation;
  Q_EMIT changed();
  reloadData();
}

void WeiboTimeline::refresh() {
  // Resetting to 0 makes reloadData send page 1, a since_id request for newer posts.
  m_currentPage = 0;
  reloadData();
}

void WeiboTimeline::reloadData() {
  if (!m_engine || !m_engine->isLogined()) {
    Q_EMIT loginNeeded();
    return;
  }
  ++m_currentPage;
  ++m_generation;
  // Only the newest request with this identifier stays live at the engine.
  m_engine->cancelRequestWithIdentifier(kIdentifier);
  QString sinceID = QStringLiteral("0");
  QString maxID = QStringLiteral("0");
  if (!m_timeLines.isEmpty() && m_currentPage == 1)
    sinceID = QString::number(WeiboPosts::idOf(m_timeLines.first()));
  if (!m_timeLines.isEmpty() && m_currentPage >= 2)
    maxID = QString::number(WeiboPosts::idOf(m_timeLines.last()) - 1);
  QNWeiboRequest *request = timelineRequest(*m_engine, m_featureType, sinceID, maxID);
  connect(request, &QNWeiboRequest::didFinishLoadingWithResult, this, &WeiboTimeline::finished);
  connect(request, &QNWeiboRequest::didFailWithError, this, &WeiboTimeline::failed);
  m_requests.append(request);
  m_engine->addRequest(request);
  if (m_currentPage == 1)
    Q_EMIT loadingBegan();
}

QNWeiboRequest *WeiboTimeline::timelineRequest(const QNWeiboEngine &engine, int featureType,
                                               const QString &sinceID, const QString &maxID) {
  WeiboParams params{{QStringLiteral("page"), QStringLiteral("1")}};
  // Mentions take no feature filter and use their own endpoint.
  if (featureType != kMentions)
    params.append({QStringLiteral("feature"), QString::number(featureType)});
  params.append({QStringLiteral("since_id"), sinceID});
  params.append({QStringLiteral("max_id"), maxID});
  const QString method = featureType == kMentions
                             ? QStringLiteral("statuses/mentions.json")
                             : QStringLiteral("statuses/friends_timeline.json");
  return QNWeiboRequest::apiRequestWithMethod(engine, method, QStringLiteral("GET"), params,
                                              kIdentifier, true);
}

void WeiboTimeline::finished(QNWeiboRequest *request, const QVariantMap &result) {
  m_requests.removeAll(request);
  const QVariant statuses =
      result.value(QNWeiboRequest::kResultJsonData).toMap().value(QStringLiteral("statuses"));
  // An error or an answer without its list is a failed load, not the end of the timeline.
  if (result.contains(QNWeiboRequest::kResultError) ||
      statuses.typeId() != QMetaType::QVariantList) {
    Q_EMIT loadingFinished();
    Q_EMIT loadFailed();
    return;
  }
  // The batch counts as loading until it is applied, so shouldLoadOlder waits for it.
  ++m_preparing;
  auto *watcher = new QFutureWatcher<QVariantList>(this);
  connect(watcher, &QFutureWatcher<QVariantList>::finished, this,
          [this, watcher, generation = m_generation] {
            --m_preparing;
            apply(generation, watcher->result());
            watcher->deleteLater();
          });
  // The statuses and the decorator are copied into the task, so the decorator must be callable
  // from a worker thread.
  watcher->setFuture(QtConcurrent::run(WeiboPosts::decorated, statuses.toList(), m_decorate));
}

void WeiboTimeline::apply(int generation, const QVariantList &batch) {
  if (generation == m_generation) {
    // An empty older page marks the end of the timeline; an empty refresh leaves the list as it
    // was.
    if (m_currentPage < 2 || !batch.isEmpty())
      m_timeLines = WeiboPosts::merged(m_timeLines, batch);
    else
      m_atEnd = true;
  }
  Q_EMIT loadingFinished();
  Q_EMIT changed();
}

void WeiboTimeline::failed(QNWeiboRequest *request, const QNWeiboError &error) {
  m_requests.removeAll(request);
  Q_EMIT loadingFinished();
  if (error.domain == QNWeiboError::kDomain && error.code == QNWeiboError::NotAuthorized)
    Q_EMIT loginNeeded();
  else if (!error.isCancel())
    Q_EMIT loadFailed();
}
