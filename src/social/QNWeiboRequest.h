#pragma once

#include "QNWeiboError.h"
#include "WeiboUlti.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

class QNWeiboEngine;
class QNetworkReply;

// One call of the Weibo REST interface. It is made, connected to by whoever
// wants its outcome, and handed to QNWeiboEngine::addRequest, which starts
// it; it reports exactly once, by didFinishLoadingWithResult (any answer
// from the service, errors included) or didFailWithError (no answer, no
// login, or cancelled), and then deletes itself. Signals come on the main
// thread; a receiver that goes away simply hears nothing.
//
// The result map holds "kWBRequestResultData" (the body, always),
// "kWBRequestResultJsonData" (the parsed JSON as a QVariantMap or
// QVariantList, when it parsed) and "kWBRequestResultError" (a
// QNWeiboError, when it did not parse, the service reported an error, or
// the status was not 2xx). A "GET" carries its parameters in the query, a
// "POST" as a form body; either way the access token is added for calls
// that need a login.
class QNWeiboRequest : public QObject {
  Q_OBJECT
public:
  static inline const QString kResultData = QStringLiteral("kWBRequestResultData");
  static inline const QString kResultJsonData = QStringLiteral("kWBRequestResultJsonData");
  static inline const QString kResultError = QStringLiteral("kWBRequestResultError");
  static constexpr int kTimeoutMs = 180000;

  // method is a path under the engine's "/2/" API base, e.g. "statuses/mentions.json".
  static QNWeiboRequest *apiRequestWithMethod(const QNWeiboEngine &engine, const QString &method,
                                              const QString &httpMethod, const WeiboParams &params,
                                              const QString &identifier, bool needAuthorize);
  static QNWeiboRequest *requestWithURL(const QUrl &url, const QString &httpMethod,
                                        const WeiboParams &params, const QString &identifier);
  static QNWeiboRequest *authorizedRequestWithURL(const QUrl &url, const QString &httpMethod,
                                                  const WeiboParams &params,
                                                  const QString &identifier);

  QUrl url() const { return m_url; }
  QString httpMethod() const { return m_httpMethod; }
  const WeiboParams &params() const { return m_params; }
  QString identifier() const { return m_identifier; }
  bool needAuthorize() const { return m_needAuthorize; }
  const QVariantMap &requestResult() const { return m_requestResult; }
  QNWeiboEngine *weiboEngine() const;
  bool isFinished() const { return m_finished; }

  // Called by the engine: starts the call on its network access.
  void start(QNWeiboEngine *engine);
  // Stops the call and reports error 204; nothing once it has reported.
  void cancel();

Q_SIGNALS:
  void didReceiveResponse(QNWeiboRequest *request, int httpStatus);
  void didReceiveRawData(QNWeiboRequest *request, const QByteArray &data);
  void didFinishLoadingWithResult(QNWeiboRequest *request, const QVariantMap &result);
  void didFailWithError(QNWeiboRequest *request, const QNWeiboError &error);
  // After either report: the engine drops the request.
  void done(QNWeiboRequest *request);

private:
  QNWeiboRequest(const QUrl &url, const QString &httpMethod, const WeiboParams &params,
                 const QString &identifier, bool needAuthorize);
  void handleResponseData(int status, const QByteArray &body);
  void finishWith(const QVariantMap &result);
  void failWith(const QNWeiboError &error);
  void end();

  QUrl m_url;
  QString m_httpMethod;
  WeiboParams m_params;
  QString m_identifier;
  bool m_needAuthorize = false;
  QVariantMap m_requestResult;
  QPointer<QNWeiboEngine> m_weiboEngine;
  QPointer<QNetworkReply> m_reply;
  bool m_responded = false;
  bool m_finished = false;
};
