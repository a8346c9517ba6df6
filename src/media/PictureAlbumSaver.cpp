/*
 * Reads the pictures folder on the calling thread, saves on a one-thread pool, and shows the
 * notice through a continuation run in qApp's thread.
 */
#include "PictureAlbumSaver.h"

#include "MediaFolder.h"
#include "PictureAlbum.h"
#include "common/Localization.h"
#include "common/QNAlertView.h"

#include <QCoreApplication>
#include <QImage>
#include <QThreadPool>
#include <QtConcurrent>

namespace {
// One at a time: two saves in the same second would choose the same name.
QThreadPool &savingPool() {
  static QThreadPool pool;
  // This is set on each call, but the pool is a function static, so every save shares its single
  // thread.
  pool.setMaxThreadCount(1);
  return pool;
}
} // namespace

namespace PictureAlbumSaver {
void saveWithNotice(const QImage &picture) {
  const QString folder = MediaFolder(MediaFolder::Kind::Pictures).folder();
  QtConcurrent::run(&savingPool(), [picture, folder] {
    return PictureAlbum::save(picture, folder);
  }).then(qApp, [](const QString &path) {
    QNAlertView::alertWithTitle(localizedString(QStringLiteral("TIP")),
                                localizedString(path.isEmpty() ? QStringLiteral("PICTURE NOT SAVED")
                                                               : QStringLiteral("SAVED")),
                                QNAlertTypeNotice);
  });
}
} // namespace PictureAlbumSaver
