#pragma once

#include "QNOAuthEngine.h"
#include "SocialSettings.h"

// The Twitter client: the OAuth engine on the API host's "/oauth/..." paths,
// stored under "Twitter_<consumer key>_ServiceName", and the status update
// with or without a picture. Main thread; calls are values for a worker.
class QNTwitterEngine : public QNOAuthEngine {
  Q_OBJECT
public:
  // What the service's answer to a status update says.
  struct StatusOutcome {
    bool sent = false;
    QString serverError; // the service's own "error" text, when it gave one
  };

  explicit QNTwitterEngine(const SocialSettings &settings, QObject *parent = nullptr);

  static constexpr int kMaxStatusLength = 140;
  // A status update: with JPEG data, a multipart POST to the upload host's
  // "1/statuses/update_with_media.json" with "status" and "media[]";
  // without, a form POST of "status" to the API host's "1/statuses/update.json".
  HttpCall statusCall(const QString &text, const QByteArray &jpeg) const {
    return statusCall(m_settings, consumer(), accessToken(), text, jpeg);
  }
  // The same from values, for a worker that encodes the picture first.
  static HttpCall statusCall(const SocialSettings &settings, const QNOAuthConsumer &consumer,
                             const QNOAuthToken &token, const QString &text,
                             const QByteArray &jpeg);
  const SocialSettings &settings() const { return m_settings; }
  // A JSON object with "text" is a sent status; one with "error" carries the
  // service's reason; anything else is a failure without one.
  static StatusOutcome readStatusAnswer(const HttpCall::Answer &answer);

private:
  SocialSettings m_settings;
};
