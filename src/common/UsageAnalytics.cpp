/*
 * Appends analytics records to a log file as JSON objects, one per line, and runs an update check
 * over the network. One process-wide instance holds the app key, the log path and the update
 * address. All three are read and written under a single mutex, so records from several threads
 * are written whole, one after another. Nothing is written until setLogFile() has given a path.
 * checkUpdate() returns at once and reports only through its callback, from the reply's finished
 * signal.
 */
#include "UsageAnalytics.h"

#include "DiagnosticLog.h"
#include "URLHelpers.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace {
// A function-local static, so the mutex exists on first use.
QMutex &logMutex() {
  static QMutex mutex;
  return mutex;
}
constexpr int updateCheckTimeoutMs = 15000;
} // namespace

UsageAnalytics &UsageAnalytics::shared() {
  static UsageAnalytics analytics;
  return analytics;
}

// Only the key is kept; the other two arguments are ignored.
void UsageAnalytics::startWithAppKey(const QString &appKey, int, const QString &) {
  QMutexLocker lock(&logMutex());
  key = appKey;
}

void UsageAnalytics::setLogFile(const QString &logPath) {
  QMutexLocker lock(&logMutex());
  path = logPath;
}

QString UsageAnalytics::logFile() const {
  QMutexLocker lock(&logMutex());
  return path;
}

void UsageAnalytics::event(const QString &name, const QVariantMap &attributes) {
  // For example, event("open", {}) writes a line with type "event", name "open" and time;
  // attributes are added only when there are some.
  QVariantMap record{{"type", "event"}, {"name", name}};
  if (!attributes.isEmpty())
    record.insert("attributes", attributes);
  append(record);
}

void UsageAnalytics::beginEvent(const QString &name, const QString &label) {
  appendTimed(QStringLiteral("beginEvent"), name, label);
}
void UsageAnalytics::endEvent(const QString &name, const QString &label) {
  appendTimed(QStringLiteral("endEvent"), name, label);
}
void UsageAnalytics::appendTimed(const QString &type, const QString &name, const QString &label) {
  QVariantMap record{{"type", type}, {"name", name}};
  if (!label.isEmpty())
    record.insert(QStringLiteral("label"), label);
  append(record);
}
void UsageAnalytics::beginLogPageView(const QString &page) {
  append({{"type", "beginPage"}, {"name", page}});
}
void UsageAnalytics::endLogPageView(const QString &page) {
  append({{"type", "endPage"}, {"name", page}});
}

// An append-only log: a line is either written whole or, after a crash, is the
// one truncated last line, which readers skip.
void UsageAnalytics::append(const QVariantMap &record) {
  QMutexLocker lock(&logMutex());
  // With no log path set, records are dropped without a trace.
  if (path.isEmpty())
    return;
  QVariantMap line = record;
  // The time is stamped here, under the lock, in whole seconds.
  line.insert("time", QDateTime::currentSecsSinceEpoch());
  QFile file(path);
  // Unbuffered, so that a line that does not fit can be taken back at once.
  if (!file.open(QIODevice::Append | QIODevice::Unbuffered)) {
    QUILL_LOG_ERROR("analytics: open", "file", file.error(), path + ": " + file.errorString());
    return;
  }
  const QByteArray bytes =
      QJsonDocument(QJsonObject::fromVariantMap(line)).toJson(QJsonDocument::Compact) + '\n';
  // The size before writing marks where a partial line would start; resize() cuts the file back to
  // it.
  const qint64 before = file.size();
  if (const qint64 written = file.write(bytes); written != bytes.size()) {
    QUILL_LOG_ERROR("analytics: write", "file", file.error(),
                    QStringLiteral("%1: %2 of %3 bytes written")
                        .arg(path)
                        .arg(std::max<qint64>(written, 0))
                        .arg(bytes.size()));
    // Part of a line would run into the next one: it is taken back.
    file.resize(before);
  }
}

void UsageAnalytics::setUpdateCheckAddress(const QUrl &address) {
  QMutexLocker lock(&logMutex());
  updateAddress = address;
}

bool UsageAnalytics::checkUpdate(const QString &currentVersion, UpdateAnswer answer) {
  QUrl url;
  QString appKey;
  {
    QMutexLocker lock(&logMutex());
    url = updateAddress;
    appKey = key;
  }
  // An address with no host counts as no service configured, and nothing is sent.
  if (!url.isValid() || url.host().isEmpty()) {
    qInfo("update check: skipped, no update-check service is configured");
    return false;
  }
  QUrlQuery query(url);
  query.addQueryItem(QStringLiteral("version"), currentVersion);
  query.addQueryItem(QStringLiteral("key"), appKey);
  url.setQuery(query);
  // One check a day at most: a manager of its own, gone with its reply.
  auto *network = new QNetworkAccessManager;
  network->setTransferTimeout(updateCheckTimeoutMs);
  QNetworkReply *reply = network->get(QNetworkRequest(url));
  QObject::connect(
      reply, &QNetworkReply::finished, network, [network, reply, answer = std::move(answer)] {
        // deleteLater() on the manager also frees the reply, which is its child, once this handler
        // has returned.
        network->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
          QUILL_LOG_ERROR("update check", "network", reply->error(), reply->errorString());
          return;
        }
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &error);
        if (!document.isObject()) {
          QUILL_LOG_ERROR("update check: answer", "json", error.error, error.errorString());
          return;
        }
        const QVariantMap info = document.object().toVariantMap();
        // The download page is opened for the user, so it has to be a web page.
        const QVariant page = info.value(QStringLiteral("path"));
        // A missing "path" passes; only a present value that is not a web address stops the
        // answer.
        if (page.isValid() && !isWebAddress(QUrl(page.toString()))) {
          QUILL_LOG_ERROR("update check: download page refused", "url", 0,
                          "not an http or https address: " + page.toString());
          return;
        }
        answer(info);
      });
  // True means a request was sent, not that an update exists.
  return true;
}
