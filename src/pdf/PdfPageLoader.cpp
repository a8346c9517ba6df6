/*
 * Main-thread front of the page renderer. request answers from the cache at once, or marks the key
 * waiting and hands the request to the worker on its thread. The worker's rendered signal comes
 * back queued to received, which caches and re-emits. Keys join path, page, size and scale, so
 * another scale is another entry.
 */
#include "PdfPageLoader.h"

#include "PdfPageWorker.h"

#include <QCoreApplication>
#include <utility>

PdfPageLoader::PdfPageLoader(QObject *parent) : QObject(parent), worker(new PdfPageWorker) {
  worker->moveToThread(&thread);
  connect(worker, &PdfPageWorker::rendered, this, &PdfPageLoader::received, Qt::QueuedConnection);
  thread.setObjectName(QStringLiteral("pdf pages"));
  thread.start(QThread::LowPriority);
}

PdfPageLoader::~PdfPageLoader() {
  // The worker's open document is closed on the thread that opened it.
  QMetaObject::invokeMethod(
      worker, [doomed = worker] { delete doomed; }, Qt::BlockingQueuedConnection);
  // Quit only after the blocking delete has run, because that delete needs the thread's event
  // loop.
  thread.quit();
  thread.wait();
}

PdfPageLoader &PdfPageLoader::shared() {
  // Ended first thing when the application object ends (its post routines run
  // before anything else goes), its thread stopped and joined.
  static PdfPageLoader *loader = [] {
    qAddPostRoutine([] { delete std::exchange(loader, nullptr); });
    return new PdfPageLoader;
  }();
  return *loader;
}

QString PdfPageLoader::Request::key() const {
  return QStringLiteral("%1#%2@%3x%4*%5")
      .arg(path)
      .arg(page)
      .arg(pageSize.width())
      .arg(pageSize.height())
      .arg(scale);
}

QImage PdfPageLoader::kept(const Request &request) const {
  const QImage *picture = pictures.object(request.key());
  return picture ? *picture : QImage();
}

void PdfPageLoader::request(const Request &request) {
  const QString key = request.key();
  if (const QImage picture = kept(request); !picture.isNull()) {
    Q_EMIT pageRendered(key, picture);
    return;
  }
  // A key already waiting is not queued again; its one result reaches every listener through
  // pageRendered.
  if (waiting.contains(key))
    return;
  waiting.append(key);
  worker->enqueue(request);
}

void PdfPageLoader::received(const QString &key, const QImage &picture) {
  waiting.removeAll(key);
  // Each picture costs 1, so the cache holds six pictures whatever their size. Null results are
  // not kept, so a failed page is tried again when asked for.
  if (!picture.isNull())
    pictures.insert(key, new QImage(picture), 1);
  Q_EMIT pageRendered(key, picture);
}
