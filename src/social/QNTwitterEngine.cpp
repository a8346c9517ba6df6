/*
 * Specialises the OAuth engine for Twitter: its endpoints and store name come from SocialSettings.
 * Static helpers build a status update and read its answer without touching an engine, so a worker
 * can use them with copied settings, consumer and token.
 */
#include "QNTwitterEngine.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The order matches the Endpoints fields: request, authorize, access, callback.
QNOAuthEngine::Endpoints twitterEndpoints(const SocialSettings &settings) {
  return {SocialSettings::onHost(settings.twitterAPIHost, QStringLiteral("/oauth/request_token")),
          SocialSettings::onHost(settings.twitterAPIHost, QStringLiteral("/oauth/authorize")),
          SocialSettings::onHost(settings.twitterAPIHost, QStringLiteral("/oauth/access_token")),
          settings.twitterCallbackURL};
}
} // namespace

// twitterEndpoints() reads the settings argument, because m_settings is set only after the base
// constructor has run.
QNTwitterEngine::QNTwitterEngine(const SocialSettings &settings, QObject *parent)
    : QNOAuthEngine({settings.twitterConsumerKey, settings.twitterConsumerSecret},
                    twitterEndpoints(settings), QStringLiteral("Twitter_%1_ServiceName"), parent),
      m_settings(settings) {}

HttpCall QNTwitterEngine::statusCall(const SocialSettings &settings,
                                     const QNOAuthConsumer &consumer, const QNOAuthToken &token,
                                     const QString &text, const QByteArray &jpeg) {
  const QString status = QStringLiteral("status");
  // Text only: a form POST, so "status" is signed with the rest.
  if (jpeg.isEmpty())
    return QNOAuthRequest(SocialSettings::onHost(settings.twitterAPIHost,
                                                 QStringLiteral("/1/statuses/update.json"))
                              .toString(),
                          consumer, token, {{status, text}}, "POST")
        .call();
  // A picture needs multipart, since form bodies drop byte-array values. The multipart parts are
  // left out of the signature.
  return QNOAuthRequest(SocialSettings::onHost(settings.twitterUploadHost,
                                               QStringLiteral("/1/statuses/update_with_media.json"))
                            .toString(),
                        consumer, token, {{status, text}, {QStringLiteral("media[]"), jpeg}},
                        "POST", QNOAuthRequest::MultipartFormBody)
      .call();
}

QNTwitterEngine::StatusOutcome QNTwitterEngine::readStatusAnswer(const HttpCall::Answer &answer) {
  // A body that is not a JSON object yields an empty object, so both checks below fail.
  const QJsonObject object = QJsonDocument::fromJson(answer.body).object();
  if (answer.succeeded() && object.contains(QLatin1String("text")))
    return {true, {}};
  // With no "error" string, serverError stays empty.
  return {false, object.value(QLatin1String("error")).toString()};
}
