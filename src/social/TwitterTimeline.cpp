/*
 * Loads home-timeline pages with signed OAuth GET requests, parses each answer as a JSON list,
 * adds attributed text on a worker through QtConcurrent, and merges the batch on the main thread.
 * Control runs reloadData, then the reply handler, then finished, the worker, apply and done.
 * m_running counts one load from send until done, covering both the network and the preparation
 * stages, so loading() stays true while the worker runs. Each path through a load ends in exactly
 * one done(), so loadingFinished() follows every load, failed or not.
 */
#include "TwitterTimeline.h"

#include "QNTwitterEngine.h"
#include "QNWeiboTextParser.h"
#include "TwitterPost.h"
#include "WeiboPosts.h"
#include "common/DiagnosticLog.h"

#include <QFutureWatcher>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>

namespace {
// Margin in points for shouldLoadOlder.
constexpr qreal kLoadOlderDistance = 40;

// The posts of an answer, or nothing when it is not a JSON list.
std::optional<QVariantList> postsOf(const QByteArray &body) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError || !document.isArray())
    return std::nullopt;
  return document.array().toVariantList();
}
} // namespace

TwitterTimeline::TwitterTimeline(QNTwitterEngine *engine, QObject *parent)
    : QObject(parent), m_engine(engine) {}

TwitterTimeline::~TwitterTimeline() = default;

bool TwitterTimeline::shouldLoadOlder(qreal offsetY, qreal contentHeight, qreal viewHeight) const {
  // Example: content 1000 and view 600 need offsetY above 1000 - 600 - 40 = 360.
  return !loading() && m_timeLines.size() > kLoadingRowAfter && !m_atEnd &&
         offsetY > contentHeight - viewHeight - kLoadOlderDistance;
}

void TwitterTimeline::reloadData() {
  // m_engine is a QPointer, so a destroyed engine counts as signed out.
  if (!m_engine || !m_engine->isLogined()) {
    Q_EMIT loginNeeded();
    return;
  }
  // The page number is fixed before sending and captured by the reply handler, so the answer is
  // applied as the page it was asked for. After refresh() this becomes 1.
  const int page = ++m_currentPage;
  QNOAuthRequest::Parameters params{{QStringLiteral("include_entities"), QStringLiteral("true")}};
  // With posts held, page 1 asks for newer posts (since_id = newest id). Later pages ask for older
  // ones: an oldest id of 500 gives max_id 499, so that post is not fetched again. With nothing
  // held, neither is sent and the newest page comes back.
  if (!m_timeLines.isEmpty() && page == 1)
    params.append(
        {QStringLiteral("since_id"), QString::number(WeiboPosts::idOf(m_timeLines.constFirst()))});
  else if (!m_timeLines.isEmpty())
    params.append(
        {QStringLiteral("max_id"), QString::number(WeiboPosts::idOf(m_timeLines.constLast()) - 1)});
  const QUrl address = SocialSettings::onHost(m_engine->settings().twitterAPIHost,
                                              QStringLiteral("/1/statuses/home_timeline.json"));
  const QNOAuthRequest request(address.toString(), m_engine->consumer(), m_engine->accessToken(),
                               params, "GET");
  QNetworkReply *reply = request.call().send(m_network);
  ++m_running;
  connect(reply, &QNetworkReply::finished, this, [this, reply, page] {
    // Deleted later because this runs inside the reply's own signal.
    reply->deleteLater();
    const HttpCall::Answer answer = HttpCall::answerOf(reply);
    if (!answer.succeeded()) {
      QUILL_LOG_ERROR("timeline not loaded", "HTTP", answer.status, answer.error);
      Q_EMIT loadFailed();
      return done();
    }
    finished(page, answer.body);
  });
  // Only newer-post loads start the pull-to-refresh header.
  if (page == 1)
    Q_EMIT loadingBegan();
}

void TwitterTimeline::refresh() {
  m_currentPage = 0;
  reloadData();
}

// Static and touches no members, which is why it can run on the worker. The "retweeted_status" map
// is a copy, so it is reinserted into the post after its text is set.
QVariantList TwitterTimeline::attributed(const QVariantList &batch) {
  QVariantList posts;
  for (const QVariant &entry : batch) {
    // Non-objects and entries whose id reads as 0 are dropped.
    if (entry.typeId() != QMetaType::QVariantMap || WeiboPosts::idOf(entry) == 0)
      continue;
    QVariantMap post = entry.toMap();
    const QString kRetweeted = QStringLiteral("retweeted_status");
    QVariantMap retweeted = post.value(kRetweeted).toMap();
    const QString retweetedText = TwitterPost::string(retweeted, QStringLiteral("text"));
    const QString text = TwitterPost::string(post, QStringLiteral("text"));
    if (!retweetedText.isEmpty()) {
      const QString name =
          TwitterPost::string(TwitterPost::user(retweeted), QStringLiteral("name"));
      retweeted.insert(TwitterPost::kAttributedTextKey,
                       QVariant::fromValue(weiboAttributedString(
                           QStringLiteral("@%1:%2").arg(name, retweetedText))));
      post.insert(kRetweeted, retweeted);
    } else if (!text.isEmpty()) {
      post.insert(TwitterPost::kAttributedTextKey,
                  QVariant::fromValue(weiboAttributedString(text)));
    }
    posts.append(post);
  }
  return posts;
}

void TwitterTimeline::finished(int page, const QByteArray &body) {
  const std::optional<QVariantList> posts = postsOf(body);
  if (!posts) {
    QUILL_LOG_ERROR("timeline answer is no list of posts", "JSON", body.size(), QString());
    Q_EMIT loadFailed();
    return done();
  }
  // The watcher is parented to the timeline and its finished handler runs in the timeline's
  // thread, so apply always runs on the main thread.
  auto *watcher = new QFutureWatcher<QVariantList>(this);
  connect(watcher, &QFutureWatcher<QVariantList>::finished, this, [this, watcher, page] {
    watcher->deleteLater();
    apply(page, watcher->result());
  });
  // QtConcurrent::run copies the list into the task.
  watcher->setFuture(QtConcurrent::run(&TwitterTimeline::attributed, *posts));
}

void TwitterTimeline::apply(int page, const QVariantList &batch) {
  // Only an empty older-posts page marks the end; an empty page 1 just merges nothing. atEnd is
  // never cleared.
  if (page >= 2 && batch.isEmpty())
    m_atEnd = true;
  else
    m_timeLines = WeiboPosts::merged(m_timeLines, batch);
  // done() comes before changed(), so loading() already reflects the finished load when observers
  // react.
  done();
  Q_EMIT changed();
}

void TwitterTimeline::done() {
  --m_running;
  Q_EMIT loadingFinished();
}
