/*
 * Encodes the picture on a worker, then handles the result on the watcher's finished signal. It
 * builds the message and tries the .eml draft first and the mailto address second, then reports
 * the outcome through finished and a notice.
 */
#include "MailShareController.h"

#include "MailMessage.h"
#include "SharePicture.h"
#include "common/AtomicFile.h"
#include "common/FolderPaths.h"
#include "common/Localization.h"
#include "common/QNAlertView.h"

#include <QDesktopServices>
#include <QFutureWatcher>
#include <QtConcurrent>

MailShareController::MailShareController(const QString &body, const QImage &image)
    : m_body(body), m_image(image) {}

void MailShareController::sendEMail() {
  // The watcher is a child of this controller, so it is destroyed along with it after deleteLater.
  auto *watcher = new QFutureWatcher<QByteArray>(this);
  connect(watcher, &QFutureWatcher<QByteArray>::finished, this,
          [this, watcher] { handOver(watcher->result()); });
  watcher->setFuture(
      QtConcurrent::run([image = m_image] { return SharePicture::jpeg(image, 80); }));
}

void MailShareController::handOver(const QByteArray &jpeg) {
  const MailMessage message(localizedString(QStringLiteral("EMAIL SHARE TITLE")), m_body, jpeg);
  const QString path = temporaryPathWithName(QStringLiteral("share.eml"));
  const auto notice = [](const QString &key) {
    QNAlertView::alertWithTitle(localizedString(QStringLiteral("TIP")), localizedString(key),
                                QNAlertTypeNotice);
  };
  bool handedOver = true;
  // Either a failed write or a refused open falls through to the mailto address. The share counts
  // as not handed over only when that is refused too.
  if (writeFileAtomically(path, message.toMime()) &&
      QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
    notice(QStringLiteral("Email Saved"));
  // The mail program opens its own composer for the address; there is nothing to announce.
  else if (!QDesktopServices::openUrl(message.mailtoURL()))
    handedOver = false, notice(QStringLiteral("Email Failed"));
  Q_EMIT finished(handedOver);
  deleteLater();
}
