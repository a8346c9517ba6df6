/*
 * Drives the SkyDrive sign-in whenever the sync manager emits signInNeeded. ask raises one confirm
 * alert, signIn opens the authorisation page, and takeAnswer reads the redirect. pageClosed then
 * keeps a direct token, exchanges the code for a token, or fails. m_code and m_token carry the
 * redirect's result from takeAnswer to pageClosed, which is why signIn clears them. keep and fail
 * each end the client's sign-in through finishSignIn, which signIn began.
 */
#include "SkyDriveSignIn.h"

#include "common/CredentialStore.h"
#include "common/DiagnosticLog.h"
#include "common/Localization.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "social/HttpCall.h"
#include "social/SignInPanel.h"
#include "sync/QuillSyncManager.h"
#include "sync/SkyDriveClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QUrlQuery>

namespace {
const QString kAccessToken = QStringLiteral("access_token");
const QString kRefreshToken = QStringLiteral("refresh_token");
} // namespace

SkyDriveSignIn *SkyDriveSignIn::attach(QuillSyncManager *manager, const SyncDefaults &defaults) {
  // A null manager, or a cloud client that is not a SkyDriveClient, yields null and nothing is
  // connected.
  auto *client = manager ? qobject_cast<SkyDriveClient *>(manager->cloudClient()) : nullptr;
  return client ? new SkyDriveSignIn(manager, client, defaults) : nullptr;
}

SkyDriveSignIn::SkyDriveSignIn(QuillSyncManager *manager, SkyDriveClient *client,
                               SyncDefaults defaults)
    : QObject(manager), m_client(client), m_defaults(std::move(defaults)),
      m_credentials(new CredentialStore(SyncDefaults::credentialService(), this)) {
  connect(manager, &QuillSyncManager::signInNeeded, this, &SkyDriveSignIn::ask);
}

void SkyDriveSignIn::ask() {
  // Sync starts come every few seconds: the question already up is the answer to all of them.
  if (QNAlertCenter::sharedQNAlertCenter().alerts().contains(m_question) ||
      m_client->isSignedIn() || m_client->isSigningIn())
    return;
  // m_question is a QPointer, so once the alert is gone the contains check above lets the next
  // sync start ask again.
  m_question = QNAlertView::alertWithTitle(
      localizedString(QStringLiteral("TIP")), QStringLiteral("要使用同步功能请先登陆SkyDrive"),
      QNAlertTypeConfirm, [self = QPointer<SkyDriveSignIn>(this)] {
        // The alert may outlive this object; once the object is destroyed, OK does nothing.
        if (self)
          self->signIn();
      });
}

void SkyDriveSignIn::signIn() {
  // Clearing both results keeps an earlier attempt's code or token from being used when this page
  // gives only one of them.
  m_code.clear();
  m_token.clear();
  m_client->beginSignIn();
  // The page, like the question, may outlive this object.
  const QPointer<SkyDriveSignIn> self(this);
  SignInPanel::start(
      QNAlertCenter::sharedQNAlertCenter().scene(),
      SkyDriveClient::signInAddress(m_defaults.authorizeAddress, m_defaults.clientId,
                                    m_defaults.redirectAddress),
      m_defaults.redirectAddress,
      [self](const QUrl &answer) { return self && self->takeAnswer(answer); },
      [self](bool answered) {
        if (self)
          self->pageClosed(answered);
      });
}

// The code comes in the query; a token given directly, in the fragment.
bool SkyDriveSignIn::takeAnswer(const QUrl &answer) {
  const QUrlQuery query(answer);
  // The fragment is parsed as a query string, so a fragment such as
  // access_token=abc&expires_in=3600 yields abc below.
  const QUrlQuery fragment(answer.fragment(QUrl::FullyEncoded));
  if (query.hasQueryItem(QStringLiteral("error")) || fragment.hasQueryItem(QStringLiteral("error")))
    return false;
  m_code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
  m_token = fragment.queryItemValue(kAccessToken, QUrl::FullyDecoded);
  // Returns whether the redirect carried a code or a token. An error item in either part refuses
  // the answer even when a code is also present.
  return !m_code.isEmpty() || !m_token.isEmpty();
}

void SkyDriveSignIn::pageClosed(bool answered) {
  // A page closed without an answer fails with no log message. When both a code and a token came,
  // the direct token wins.
  if (!answered)
    fail({});
  else if (!m_token.isEmpty())
    keep(m_token, {});
  else
    exchangeCode();
}

void SkyDriveSignIn::exchangeCode() {
  HttpCall call;
  call.url = m_defaults.tokenAddress;
  call.method = "POST";
  call.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
  const QList<std::pair<QString, QString>> form{
      {QStringLiteral("client_id"), m_defaults.clientId},
      {QStringLiteral("redirect_uri"), m_defaults.redirectAddress.toString()},
      {QStringLiteral("code"), m_code},
      {QStringLiteral("grant_type"), QStringLiteral("authorization_code")}};
  QByteArrayList fields;
  // Each name and value is percent-encoded, so a code containing & or = cannot split the form.
  for (const auto &[name, value] : form)
    fields.append(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
  call.body = fields.join('&');
  QNetworkReply *reply = call.send(m_network);
  // The connection uses this object as its context, so it is dropped when this object is
  // destroyed.
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    reply->deleteLater();
    const HttpCall::Answer answer = HttpCall::answerOf(reply);
    const QJsonObject fields = QJsonDocument::fromJson(answer.body).object();
    const QString token = fields.value(kAccessToken).toString();
    if (!answer.succeeded() || token.isEmpty()) {
      // A successful HTTP answer with no access_token field is still a failure and is logged with
      // its own reason; a failed call logs the call's error.
      fail(answer.succeeded() ? QStringLiteral("no access token in the answer") : answer.error);
      return;
    }
    // A missing refresh_token gives an empty string, which keep leaves out of the stored entry.
    keep(token, fields.value(kRefreshToken).toString());
  });
}

void SkyDriveSignIn::keep(const QString &accessToken, const QString &refreshToken) {
  CredentialStore::Entry entry{{kAccessToken, accessToken}};
  if (!refreshToken.isEmpty())
    entry.insert(kRefreshToken, refreshToken);
  // The entry is keyed by the drive's address. The client is signed in only once the write reports
  // back, whether or not it was stored.
  m_credentials->write(m_defaults.address.toString(), entry, [this, accessToken](bool stored) {
    // Signed in for this run all the same: the next run asks again.
    if (!stored)
      QUILL_LOG_ERROR("keep the SkyDrive token", "sync", 0, m_defaults.address.toString());
    m_client->setAccessToken(accessToken);
    m_client->finishSignIn(true);
  });
}

void SkyDriveSignIn::fail(const QString &why) {
  if (!why.isEmpty())
    QUILL_LOG_ERROR("sign in to SkyDrive", "sync", 0, why);
  // The client's sign-in is ended before the failure notice is shown.
  m_client->finishSignIn(false);
  QNAlertView::alertWithTitle(localizedString(QStringLiteral("TIP")),
                              localizedString(QStringLiteral("Login Failed")), QNAlertTypeNotice);
}
