#pragma once

#include "FakeHttpServer.h"

#include "social/QNTwitterEngine.h"

#include <QJsonValue>
#include <memory>

// A fake Twitter REST host on 127.0.0.1 with the fixture timeline (twitter_home_timeline.json:
// "newer", "page1", "page2") and conversation, whose picture and avatar addresses point at the
// same host, and engines for it; logins are kept in the credential file of the test's home.
struct TwitterTestService {
  static inline const QByteArray kTimelinePath = "/1/statuses/home_timeline.json";

  TwitterTestService();

  // A part of the fixture timeline as the service would send it.
  QByteArray timeline(const QString &part) const;
  QByteArray conversation() const;
  // The conversation's path for a post id.
  static QByteArray conversationPath(const QString &idStr);
  // Answers the next timeline requests with body and status.
  void answerTimeline(const QByteArray &body, int status = 200);

  // An engine for this host whose stored login has been read; the first one of a test function
  // expects the log line that no keychain answers.
  std::unique_ptr<QNTwitterEngine> engine(bool firstInTest = true) const;
  std::unique_ptr<QNTwitterEngine> loggedInEngine() const;
  SocialSettings settings() const;

  // The timeline requests received (pictures are asked for too).
  QList<FakeHttpServer::Request> timelineRequests() const;
  // The query items of the nth timeline request.
  QMap<QString, QString> query(int n) const;

  FakeHttpServer server{"[]"};

private:
  QByteArray withHost(const QJsonValue &value) const;
  QJsonValue m_fixture;
  QJsonValue m_conversation;
};
