#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <optional>

class QNTwitterEngine;

// The conversation around one Twitter post: the posts that answer it (replies) and the posts
// it answers, directly or further up (replyTo), each newest first with its "attributedText",
// from the REST version-1 "related_results/show/<id_str>.json". A load replaces both lists on
// the main thread and sends changed(); a failed load, or an answer that is not the expected
// list, keeps what was shown. Main thread; the engine must outlive the conversation.
class TwitterConversation : public QObject {
  Q_OBJECT
public:
  explicit TwitterConversation(QNTwitterEngine *engine, QObject *parent = nullptr);

  const QVariantList &replies() const { return m_replies; }
  const QVariantList &replyTo() const { return m_replyTo; }

  // Loads the conversation of post (by its "id_str").
  void loadReplies(const QVariantMap &post);

  struct Lists {
    QVariantList replies;
    QVariantList replyTo;
  };
  // The related entries of an answer sorted by their "ConversationRole" ("Descendant" to
  // replies, "Ancestor" to replyTo, others skipped); nothing when the answer is not a JSON
  // list or is empty. Any thread.
  static std::optional<Lists> listsOf(const QByteArray &body);

Q_SIGNALS:
  void changed();

private:
  QPointer<QNTwitterEngine> m_engine;
  QNetworkAccessManager m_network;
  QVariantList m_replies;
  QVariantList m_replyTo;
};
