#pragma once

#include "MediaFolder.h"

#include <QFutureWatcher>
#include <QGraphicsWidget>
#include <QImage>
#include <QPointer>

class QFileDialog;
class QNButton;

// The pictures (or movies, by kind) of a folder, the newest kMaxPictures, as a grid of square
// thumbnails, newest first, that scrolls with a drag; a tap picks a file and the "Other Folder"
// button at the bottom opens the desktop's file dialog for a file anywhere else. The listing,
// the thumbnails (a movie's is its first frame) and the picked picture are made on the thread
// pool (the workers get paths, the main thread gets pictures); a file that does not decode, or
// declares a size too large to decode, is left out of the grid, and picking one reports
// pictureRefused. A scene item; main thread.
class PictureLibraryView : public QGraphicsWidget {
  Q_OBJECT
public:
  static constexpr int kColumns = 3;
  static constexpr qreal kSpacing = 4;
  static constexpr qreal kBottomBand = 44;
  // A picked picture is decoded to fit this many pixels on a side.
  static constexpr int kPickedPixels = 3000;
  // The grid shows the newest pictures only, so that its thumbnails stay
  // within some 65 MB; older ones are a file dialog away.
  static constexpr int kMaxPictures = 400;

  explicit PictureLibraryView(QGraphicsItem *parent = nullptr);
  ~PictureLibraryView() override;

  MediaFolder::Kind kind() const { return m_kind; }
  // Pictures or movies, from the next setFolder on.
  void setKind(MediaFolder::Kind kind) { m_kind = kind; }
  QString folder() const { return m_folder; }
  // Lists folder anew and starts making its thumbnails.
  void setFolder(const QString &folder);
  // The pictures shown, in grid order: all listed until their thumbnails are
  // made, then only those that decoded.
  QStringList paths() const { return m_paths; }
  // Until thumbnailsLoaded: the thumbnails are still being made.
  bool isLoading() const { return m_loading; }
  QImage thumbnailAt(int index) const;
  // The tile of the index-th picture, in this view's coordinates, as scrolled now.
  QRectF tileRect(int index) const;
  qreal contentOffset() const { return m_offset; }
  void setContentOffset(qreal offset);
  QNButton *otherFolderButton() const { return m_otherFolder; }

  // Decodes path (a movie: its first frame) on the thread pool and reports
  // picked or pictureRefused.
  void pickPath(const QString &path);
  // Opens the desktop's file dialog (not modal to the scene) for any file of the kind.
  void chooseOtherPicture();

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
  void picked(const QImage &picture, const QString &path);
  void pictureRefused(const QString &path);
  // Every thumbnail of the listing was made; the refused pictures are gone.
  void thumbnailsLoaded();

protected:
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
  void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
  qreal tileSide() const;
  QRectF gridArea() const;
  qreal maximumOffset() const;
  int indexAt(const QPointF &point) const;
  void listingDone();
  void thumbnailReady(int index);
  void thumbnailsDone();
  void pickDone();

  MediaFolder::Kind m_kind = MediaFolder::Kind::Pictures;
  QString m_folder;
  QStringList m_paths;
  QList<QImage> m_images;
  QFutureWatcher<QStringList> m_listing;
  QFutureWatcher<QImage> m_thumbnails;
  QFutureWatcher<QImage> m_pick;
  QString m_pickingPath; // empty when no pick is being decoded
  bool m_loading = false;
  qreal m_offset = 0;
  QPointF m_pressPoint;
  qreal m_offsetAtPress = 0;
  bool m_dragging = false;
  QNButton *m_otherFolder;
  QPointer<QFileDialog> m_dialog;
};
