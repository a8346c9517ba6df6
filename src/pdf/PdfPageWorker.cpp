/*
 * Runs on the loader's thread. enqueue appends under the mutex and posts one serveNext per
 * request. Each serveNext takes the newest request, so a burst is served last in, first out.
 */
#include "PdfPageWorker.h"

#include "PdfFile.h"

#include <QMetaObject>

PdfPageWorker::PdfPageWorker() = default;

PdfPageWorker::~PdfPageWorker() = default;

void PdfPageWorker::enqueue(const PdfPageLoader::Request &request) {
  {
    QMutexLocker lock(&mutex);
    queue.append(request);
  }
  QMetaObject::invokeMethod(this, &PdfPageWorker::serveNext, Qt::QueuedConnection);
}

void PdfPageWorker::serveNext() {
  PdfPageLoader::Request next;
  {
    QMutexLocker lock(&mutex);
    if (queue.isEmpty())
      return;
    next = queue.takeLast();
  }
  // The file is reopened only when the path changes. A failed open leaves openPath empty, so that
  // request gives a null picture.
  if (!file || openPath != next.path) {
    file = std::make_unique<PdfFile>();
    openPath = file->open(next.path, nullptr) ? next.path : QString();
  }
  const QImage picture =
      openPath.isEmpty() ? QImage() : file->render(next.page, next.pageSize, next.scale);
  Q_EMIT rendered(next.key(), picture);
}
