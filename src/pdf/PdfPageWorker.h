#pragma once

#include "PdfPageLoader.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <memory>

class PdfFile;

// The loader's side on its thread: a queue of requests, taken newest first,
// and the PDF file opened last. Internal to PdfPageLoader.
class PdfPageWorker : public QObject {
  Q_OBJECT
public:
  PdfPageWorker();
  ~PdfPageWorker() override;

  // Any thread: queues the request and wakes the worker's thread.
  void enqueue(const PdfPageLoader::Request &request);

Q_SIGNALS:
  void rendered(const QString &key, const QImage &picture);

private:
  void serveNext();

  QMutex mutex;
  QList<PdfPageLoader::Request> queue;
  std::unique_ptr<PdfFile> file;
  QString openPath;
};
