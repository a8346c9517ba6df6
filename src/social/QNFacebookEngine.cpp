/*
 * Keeps the Facebook login and builds the share requests. The constructor starts a read of the
 * stored login and emits restored when the store answers. acceptRedirect takes a token from the
 * login dialog's redirect and writes it to the store, and logOut clears both the memory and the
 * store. shareCall and readShareAnswer are static and use no engine state, so a request can be
 * built and its answer judged away from the engine.
 */
#include "QNFacebookEngine.h"

#include "MultipartBody.h"
#include "OAuthSignature.h"
#include "WeiboUlti.h"
#include "common/CredentialStore.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kAccount = QStringLiteral("FB");
const QString kToken = QStringLiteral("FBAccessToken");
const QString kExpiry = QStringLiteral("FBExpireTime");

double now() {
  // Seconds since the epoch with a millisecond fraction, the unit of m_expirationDate.
  return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

} // namespace

QNFacebookEngine::QNFacebookEngine(const SocialSettings &settings, QObject *parent)
    : QObject(parent), m_settings(settings), m_store(new CredentialStore(serviceName(), this)) {
  m_store->read(kAccount, [this](const CredentialStore::Entry &entry) {
    // A token accepted before the stored read answers is not overwritten by the stored one.
    // Restored is reported either way.
    if (m_accessToken.isEmpty()) {
      m_accessToken = entry.value(kToken).toString();
      m_expirationDate = entry.value(kExpiry).toString().toDouble();
    }
    m_restored = true;
    Q_EMIT restored();
  });
}

QNFacebookEngine::~QNFacebookEngine() = default;

QString QNFacebookEngine::serviceName() const {
  return QStringLiteral("FB_") + appId() + QStringLiteral("_FBServiceName");
}

bool QNFacebookEngine::isAuthorizeExpired() const {
  // The comparison is strictly later, so an expiry of 0, as left by logOut, always counts as
  // expired.
  return now() > m_expirationDate;
}

QUrl QNFacebookEngine::dialogURL() const {
  const WeiboParams params{
      {QStringLiteral("client_id"), appId()},
      {QStringLiteral("type"), QStringLiteral("user_agent")},
      {QStringLiteral("redirect_uri"), m_settings.facebookRedirectURL.toString()},
      {QStringLiteral("display"), QStringLiteral("touch")},
      {QStringLiteral("sdk"), QStringLiteral("ios")},
      {QStringLiteral("scope"), QStringLiteral("user_checkins,publish_checkins,offline_access,"
                                               "publish_stream,user_photos,photo_upload")}};
  const QString dialog =
      SocialSettings::onHost(m_settings.facebookDialogHost, QStringLiteral("/dialog/oauth"))
          .toString(QUrl::FullyEncoded);
  return QUrl(WeiboUlti::WBRequestURLWithBaseURL(dialog, params, QStringLiteral("GET")),
              QUrl::StrictMode);
}

bool QNFacebookEngine::acceptRedirect(const QUrl &redirect) {
  const QUrl &expected = m_settings.facebookRedirectURL;
  // All four parts must match the configured redirect. Its query and fragment are not compared,
  // because they carry the answer.
  if (redirect.scheme() != expected.scheme() || redirect.host() != expected.host() ||
      redirect.port() != expected.port() || redirect.path() != expected.path())
    return false;
  // The fragment takes precedence, so a redirect that has both is read only from its fragment.
  const QString answer = redirect.hasFragment() ? redirect.fragment(QUrl::FullyEncoded)
                                                : redirect.query(QUrl::FullyEncoded);
  QString token;
  qint64 expiresIn = 0;
  for (const auto &[name, value] : OAuthSignature::decodePairs(answer.toLatin1(), false)) {
    if (name == QLatin1String("access_token"))
      token = value;
    else if (name == QLatin1String("expires_in"))
      expiresIn = value.toLongLong();
  }
  if (token.isEmpty())
    return false;
  m_accessToken = token;
  // Example: expires_in 3600 at now 1000 gives 4600. A negative value is clamped to 0, so the
  // login counts as expired from the next moment.
  m_expirationDate = now() + double(qMax<qint64>(expiresIn, 0));
  m_store->write(kAccount,
                 {{kToken, token}, {kExpiry, QString::asprintf("%lf", m_expirationDate)}});
  return true;
}

void QNFacebookEngine::logOut(std::function<void()> removed) {
  // The memory copy is cleared at once, so isLogined turns false before the store answers. The
  // removal's success flag is ignored.
  m_accessToken.clear();
  m_expirationDate = 0;
  m_store->remove(kAccount, [removed](bool) {
    if (removed)
      removed();
  });
}

HttpCall QNFacebookEngine::shareCall(const SocialSettings &settings, const QString &accessToken,
                                     const QString &text, const QImage &picture) {
  const bool withPicture = !picture.isNull();
  MultipartBody::Fields fields;
  if (withPicture)
    fields.append({QStringLiteral("picture"), picture});
  // MultipartBody writes the text fields before the picture, whatever order they are appended in.
  fields.append({withPicture ? QStringLiteral("caption") : QStringLiteral("message"), text});
  fields.append({QStringLiteral("access_token"), accessToken});
  fields.append({QStringLiteral("format"), QStringLiteral("json")});
  fields.append({QStringLiteral("sdk"), QStringLiteral("ios")});
  fields.append({QStringLiteral("sdk_version"), QStringLiteral("2")});
  HttpCall call;
  call.url = SocialSettings::onHost(settings.facebookAPIHost,
                                    withPicture ? QStringLiteral("/method/photos.upload")
                                                : QStringLiteral("/method/stream.publish"));
  call.method = "POST";
  call.body = MultipartBody::build(fields);
  call.headers.append({"Content-Type", MultipartBody::contentType()});
  // Three minutes for a picture upload, thirty seconds for a text post.
  call.timeoutMs = withPicture ? 180000 : 30000;
  return call;
}

bool QNFacebookEngine::readShareAnswer(const HttpCall::Answer &answer) {
  // A transport failure, a status outside 2xx, or a body of only whitespace counts as not shared.
  if (!answer.succeeded() || answer.body.trimmed().isEmpty())
    return false;
  // The service answers a refused post with an error object and status 200.
  const QJsonObject object = QJsonDocument::fromJson(answer.body).object();
  return !object.contains(QLatin1String("error_code")) && !object.contains(QLatin1String("error"));
}
