/*
 * Shows a scrolling grid of square thumbnails for a pictures or movies folder, with an Other
 * Folder button in a bottom band. setFolder lists the folder on a worker. listingDone then decodes
 * thumbnails in parallel, each stored by thumbnailReady at its path's index, and thumbnailsDone
 * drops the paths that gave none. A tapped tile or a file chosen in the dialog goes through
 * pickPath to be decoded larger off the main thread, and pickDone emits picked or pictureRefused.
 */
#include "PictureLibraryView.h"

#include "MovieFrameReader.h"
#include "PictureReader.h"

#include "common/Localization.h"
#include "common/QNButton.h"

#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>
#include <QtMath>
#include <algorithm>

namespace {
constexpr qreal kDragSlop = 8;
// Thumbnails are kept square at the screen's scale of 2.
constexpr qreal kThumbnailScale = 2;

// Draws at twice the pixel count with a device pixel ratio of 2, and insets by half a pixel so the
// 1-pixel border lands on whole pixels.
QPixmap plate(const QSizeF &size, const QColor &fill) {
  QPixmap pixmap((size * 2).toSize());
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(150, 150, 150), 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(QPointF(0.5, 0.5), size - QSizeF(1, 1)), 6, 6);
  return pixmap;
}

bool movies(MediaFolder::Kind kind) {
  return kind == MediaFolder::Kind::Movies;
}
} // namespace

PictureLibraryView::PictureLibraryView(QGraphicsItem *parent)
    : QGraphicsWidget(parent),
      m_otherFolder(new QNButton(plate(QSizeF(180, 32), QColor(70, 110, 220)),
                                 plate(QSizeF(180, 32), QColor(50, 80, 170)), this)) {
  setFlag(ItemClipsChildrenToShape);
  setAcceptedMouseButtons(Qt::LeftButton);
  m_otherFolder->setTitle(localizedString(QStringLiteral("Other Folder")));
  m_otherFolder->setZValue(1);
  connect(m_otherFolder, &QNButton::clicked, this, &PictureLibraryView::chooseOtherPicture);
  connect(&m_thumbnails, &QFutureWatcher<QImage>::resultReadyAt, this,
          &PictureLibraryView::thumbnailReady);
  connect(&m_thumbnails, &QFutureWatcher<QImage>::finished, this,
          &PictureLibraryView::thumbnailsDone);
  connect(&m_pick, &QFutureWatcher<QImage>::finished, this, &PictureLibraryView::pickDone);
  connect(&m_listing, &QFutureWatcher<QStringList>::finished, this,
          &PictureLibraryView::listingDone);
}

PictureLibraryView::~PictureLibraryView() {
  // Every worker is waited for, so none keeps running once the view is gone; the thumbnail map is
  // cancelled first so that it stops early.
  m_thumbnails.cancel();
  m_thumbnails.waitForFinished();
  m_listing.waitForFinished();
  m_pick.waitForFinished();
  delete m_dialog.data();
}

void PictureLibraryView::setFolder(const QString &folder) {
  // The old map is stopped before m_images is cleared, so its results cannot land in the new list.
  // m_loading keeps paint from calling the folder empty while it is being listed.
  m_thumbnails.cancel();
  m_thumbnails.waitForFinished();
  m_folder = folder;
  m_paths.clear();
  m_images.clear();
  m_offset = 0;
  m_loading = true;
  update();
  // A large folder takes a while to list: the worker gets the path only.
  m_listing.setFuture(QtConcurrent::run(
      [folder, kind = m_kind] { return MediaFolder(kind, folder).files(kMaxPictures); }));
}

void PictureLibraryView::listingDone() {
  m_paths = m_listing.result();
  // Holds one null image per path, so tiles show placeholders until their thumbnails arrive.
  m_images = QList<QImage>(m_paths.size());
  update();
  // Thumbnails are decoded at twice the tile's side, rounded up: a 90.3-point tile reads 181-pixel
  // squares. Before the view has a width the side is 0, and 200 is used.
  const int side = qCeil(tileSide() * kThumbnailScale);
  const int square = side > 0 ? side : 200;
  const auto read = movies(m_kind) ? MovieFrameReader::readSquare : PictureReader::readSquare;
  m_thumbnails.setFuture(QtConcurrent::mapped(
      m_paths, [square, read](const QString &path) { return read(path, square); }));
}

QImage PictureLibraryView::thumbnailAt(int index) const {
  return index >= 0 && index < m_images.size() ? m_images.at(index) : QImage();
}

void PictureLibraryView::thumbnailReady(int index) {
  // Results are stored by index, so a result outside the current list is dropped.
  if (index < 0 || index >= m_images.size())
    return;
  m_images[index] = m_thumbnails.resultAt(index);
  update(tileRect(index));
}

void PictureLibraryView::thumbnailsDone() {
  // A cancelled map belongs to a replaced folder, and m_loading stays set for the new listing.
  if (m_thumbnails.isCanceled())
    return;
  m_loading = false;
  // What did not decode is no picture to offer.
  for (int i = m_paths.size() - 1; i >= 0; --i) {
    if (m_images.at(i).isNull()) {
      m_paths.removeAt(i);
      m_images.removeAt(i);
    }
  }
  // Fewer paths can mean fewer rows, so the offset is clamped again.
  setContentOffset(m_offset);
  update();
  Q_EMIT thumbnailsLoaded();
}

qreal PictureLibraryView::tileSide() const {
  // kColumns tiles and kColumns + 1 gaps share the width; a view too narrow gives 0 rather than a
  // negative side.
  return std::max<qreal>(0, (size().width() - (kColumns + 1) * kSpacing) / kColumns);
}

QRectF PictureLibraryView::gridArea() const {
  return QRectF(0, 0, size().width(), std::max<qreal>(0, size().height() - kBottomBand));
}

QRectF PictureLibraryView::tileRect(int index) const {
  const qreal side = tileSide();
  // Tiles fill rows left to right: with 3 columns, index 4 sits in row 1, column 1. The scroll
  // offset moves every row up.
  const int row = index / kColumns;
  const int column = index % kColumns;
  return QRectF(kSpacing + column * (side + kSpacing),
                kSpacing + row * (side + kSpacing) - m_offset, side, side);
}

qreal PictureLibraryView::maximumOffset() const {
  // Rows round up: 7 paths in 3 columns take 3 rows.
  const int rows = (int(m_paths.size()) + kColumns - 1) / kColumns;
  const qreal content = kSpacing + rows * (tileSide() + kSpacing);
  return std::max<qreal>(0, content - gridArea().height());
}

void PictureLibraryView::setContentOffset(qreal offset) {
  const qreal bounded = std::clamp<qreal>(offset, 0, maximumOffset());
  if (bounded == m_offset)
    return;
  m_offset = bounded;
  update();
}

int PictureLibraryView::indexAt(const QPointF &point) const {
  // Points in the bottom band never hit a tile scrolled underneath it.
  if (!gridArea().contains(point))
    return -1;
  for (int i = 0; i < m_paths.size(); ++i) {
    if (tileRect(i).contains(point))
      return i;
  }
  return -1;
}

void PictureLibraryView::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  // The button is centred in the bottom band. A new width changes the tile size and so the content
  // height, which is why the offset is clamped again.
  m_otherFolder->setCenter(QPointF(size().width() / 2, size().height() - kBottomBand / 2));
  setContentOffset(m_offset);
}

void PictureLibraryView::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  m_pressPoint = event->pos();
  m_offsetAtPress = m_offset;
  m_dragging = false;
  event->accept();
}

void PictureLibraryView::mouseMoveEvent(QGraphicsSceneMouseEvent *event) {
  const qreal moved = event->pos().y() - m_pressPoint.y();
  // Dragging starts once the pointer has moved more than kDragSlop in any direction, but only
  // vertical movement scrolls, measured from the offset at the press.
  if (!m_dragging && QLineF(event->pos(), m_pressPoint).length() > kDragSlop)
    m_dragging = true;
  if (m_dragging)
    setContentOffset(m_offsetAtPress - moved);
}

void PictureLibraryView::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
  // A release that ends a drag picks nothing. A tap on a tile whose thumbnail is missing or still
  // loading also picks nothing.
  if (m_dragging)
    return;
  const int index = indexAt(event->pos());
  if (index >= 0 && !m_images.at(index).isNull())
    pickPath(m_paths.at(index));
}

void PictureLibraryView::wheelEvent(QGraphicsSceneWheelEvent *event) {
  // A positive delta scrolls toward the top; a wheel notch of 120 moves 60.
  setContentOffset(m_offset - event->delta() / 2.0);
  event->accept();
}

void PictureLibraryView::pickPath(const QString &path) {
  // One pick at a time: a second tap while the first decodes is the same wish.
  if (!m_pickingPath.isEmpty())
    return;
  m_pickingPath = path;
  const auto read = movies(m_kind) ? MovieFrameReader::read : PictureReader::read;
  m_pick.setFuture(
      QtConcurrent::run([path, read] { return read(path, QSize(kPickedPixels, kPickedPixels)); }));
}

void PictureLibraryView::pickDone() {
  const QImage picture = m_pick.result();
  const QString path = m_pickingPath;
  m_pickingPath.clear();
  if (picture.isNull())
    Q_EMIT pictureRefused(path);
  else
    Q_EMIT picked(picture, path);
}

void PictureLibraryView::chooseOtherPicture() {
  // Only one dialog is open at a time: a second click brings the open one forward.
  if (m_dialog) {
    m_dialog->raise();
    return;
  }
  const QString kindName = movies(m_kind) ? QStringLiteral("Movies") : QStringLiteral("Pictures");
  // Over the window that shows the grid, so that it opens there and stays above it.
  QWidget *window =
      scene() && !scene()->views().isEmpty() ? scene()->views().first()->window() : nullptr;
  m_dialog =
      new QFileDialog(window, localizedString(QStringLiteral("Other Folder")), m_folder,
                      localizedString(kindName) + QStringLiteral(" (") +
                          MediaFolder::patterns(m_kind).join(QLatin1Char(' ')) + QLatin1Char(')'));
  m_dialog->setFileMode(QFileDialog::ExistingFile);
  // The dialog frees itself when closed; the view's destructor deletes one that is still open.
  m_dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(m_dialog, &QFileDialog::fileSelected, this, &PictureLibraryView::pickPath);
  m_dialog->open();
}

void PictureLibraryView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->fillRect(rect(), QColor(250, 250, 248));
  const QRectF area = gridArea();
  painter->save();
  painter->setClipRect(area);
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  // The empty message appears only once isLoading() is false, so a folder still being read is not
  // called empty.
  if (m_paths.isEmpty() && !isLoading()) {
    painter->setPen(QColor(120, 120, 120));
    painter->drawText(area, Qt::AlignCenter,
                      localizedString(movies(m_kind) ? QStringLiteral("No Movies")
                                                     : QStringLiteral("No Pictures")));
  }
  for (int i = 0; i < m_paths.size(); ++i) {
    const QRectF tile = tileRect(i);
    if (!tile.intersects(area))
      continue;
    const QImage &image = m_images.at(i);
    // A tile still waiting for its thumbnail is drawn as a grey square.
    if (image.isNull())
      painter->fillRect(tile, QColor(225, 225, 222));
    else
      painter->drawImage(tile, image);
  }
  painter->restore();
  painter->fillRect(QRectF(0, area.bottom(), size().width(), 1), QColor(200, 200, 200));
}
