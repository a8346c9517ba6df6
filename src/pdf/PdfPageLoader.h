#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QThread>

class PdfPageWorker;

// Renders PDF page backgrounds off the main thread, one page per request, and
// keeps the last few rendered pages. A request names the file, the page and
// the picture's point size and scale; the picture comes back through
// pageRendered on the main thread (at once when it is kept). Requests are
// served newest first and a page asked for again while waiting is rendered
// once. Only values cross threads: the worker opens its own copy of the file
// and keeps the last one open for the next page. Main thread.
class PdfPageLoader : public QObject {
  Q_OBJECT
public:
  struct Request {
    QString path;
    int page = 0;
    QSizeF pageSize;
    qreal scale = 2;
    QString key() const;
  };

  explicit PdfPageLoader(QObject *parent = nullptr);
  ~PdfPageLoader() override;

  // The loader the editor shares; it ends with the application object, its
  // thread stopped and joined. Not to be asked for once that has ended.
  static PdfPageLoader &shared();

  void request(const Request &request);
  // The kept picture for the request, or null.
  QImage kept(const Request &request) const;

Q_SIGNALS:
  void pageRendered(const QString &key, const QImage &picture);

private:
  void received(const QString &key, const QImage &picture);

  QThread thread;
  PdfPageWorker *worker;
  QCache<QString, QImage> pictures{6};
  QStringList waiting;
};
