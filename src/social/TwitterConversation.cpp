/*
 * Loads the conversation of one post in two stages. loadReplies sends a signed GET for the post's
 * related results. When that reply succeeds, listsOf parses the body on a worker thread through
 * QtConcurrent::run. A QFutureWatcher parented to the conversation brings the result back to the
 * main thread, where both lists are replaced together and changed() is sent. A failed request, or
 * an answer that listsOf rejects, leaves m_replies and m_replyTo as they were.
 */
#include "TwitterConversation.h"

#include "QNTwitterEngine.h"
#include "TwitterPost.h"
#include "TwitterTimeline.h"
#include "WeiboPosts.h"
#include "common/DiagnosticLog.h"

#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QtConcurrent/QtConcurrentRun>

TwitterConversation::TwitterConversation(QNTwitterEngine *engine, QObject *parent)
    : QObject(parent), m_engine(engine) {}

void TwitterConversation::loadReplies(const QVariantMap &post) {
  const QString id = TwitterPost::string(post, QStringLiteral("id_str"));
  // m_engine is a QPointer, so an engine that was already destroyed reads as null here and no
  // request is made; a post without a textual "id_str" is skipped the same way.
  if (!m_engine || id.isEmpty())
    return;
  const QUrl address =
      SocialSettings::onHost(m_engine->settings().twitterAPIHost,
                             QStringLiteral("/1/related_results/show/%1.json").arg(id));
  const QNOAuthRequest request(address.toString(), m_engine->consumer(), m_engine->accessToken(),
                               {}, "GET");
  QNetworkReply *reply = request.call().send(m_network);
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    // deleteLater rather than delete, because the reply is still emitting finished while this
    // runs.
    reply->deleteLater();
    const HttpCall::Answer answer = HttpCall::answerOf(reply);
    if (!answer.succeeded()) {
      QUILL_LOG_ERROR("conversation not loaded", "HTTP", answer.status, answer.error);
      return;
    }
    // The watcher is parented to this, so it is freed with the conversation even while a parse is
    // running; its finished slot runs on the main thread, the only place the lists are written.
    auto *watcher = new QFutureWatcher<std::optional<Lists>>(this);
    connect(watcher, &QFutureWatcher<std::optional<Lists>>::finished, this, [this, watcher] {
      watcher->deleteLater();
      const std::optional<Lists> lists = watcher->result();
      if (!lists)
        return;
      m_replies = lists->replies;
      m_replyTo = lists->replyTo;
      Q_EMIT changed();
    });
    // listsOf is static and its argument is copied into the task, so the worker thread touches no
    // member of the conversation.
    watcher->setFuture(QtConcurrent::run(&TwitterConversation::listsOf, answer.body));
  });
}

std::optional<TwitterConversation::Lists> TwitterConversation::listsOf(const QByteArray &body) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().isEmpty())
    return std::nullopt;
  // Only the first element of the top-level array is read; a missing or non-array "results" gives
  // an empty list, so the load still succeeds and clears both lists.
  const QVariantList results = document.array()
                                   .first()
                                   .toObject()
                                   .value(QStringLiteral("results"))
                                   .toArray()
                                   .toVariantList();
  QVariantList replies;
  QVariantList replyTo;
  for (const QVariant &entry : results) {
    const QVariantMap related = entry.toMap();
    const QString role = TwitterPost::string(related.value(QStringLiteral("annotations")).toMap(),
                                             QStringLiteral("ConversationRole"));
    const QVariant value = related.value(QStringLiteral("value"));
    // Roles are compared exactly; an entry with any other role, or with no annotations, is
    // dropped.
    if (role == QLatin1String("Descendant"))
      replies.append(value);
    else if (role == QLatin1String("Ancestor"))
      replyTo.append(value);
  }
  // Both lists take the same two steps, attributed and then merged into an empty list, so replies
  // and replyTo come out shaped alike.
  return Lists{WeiboPosts::merged({}, TwitterTimeline::attributed(replies)),
               WeiboPosts::merged({}, TwitterTimeline::attributed(replyTo))};
}
