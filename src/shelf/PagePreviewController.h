#pragma once

#include "BookShelfViewDataSource.h"
#include "BookShelfViewDelegate.h"
#include "PageThumbnailCache.h"

#include "shell/BaseViewController.h"

#include <memory>

class NoteBook;
class QGraphicsPixmapItem;
class QNBookShelfView;
class QNButton;

// Every page of the open notebook as a thumbnail on the shelf, three to a
// row, with the add-page tile last. A tap on a page goes back to the editor
// at that page ({"notebook", "notePageIndex"}); the add tile appends a page
// and scrolls to it; in edit mode a page's delete button removes it at once
// and the following tiles slide up; holding a page and dragging it reorders
// the notebook. Every change is stored at once, the catalogue's page count
// with it. Opened with {"notebook": the notebook}. Only the tiles of the
// visible rows exist, and their thumbnails are read off the main thread.
// The notebook is held; the shelf is a child item. Main thread.
class PagePreviewController : public BaseViewController,
                              public BookShelfViewDataSource,
                              public BookShelfViewDelegate {
  Q_OBJECT
public:
  static constexpr qreal kRowHeight = 315;

  explicit PagePreviewController(QGraphicsItem *parent = nullptr);
  ~PagePreviewController() override;

  QNBookShelfView *bookShelf() const { return m_bookShelf; }
  NoteBook *noteBook() const { return m_noteBook.get(); }
  QNButton *editButton() const { return m_editButton; }
  PageThumbnailCache &thumbnails() { return m_thumbnails; }

  // The notebook shown; when it differs the title and the shelf follow it.
  void setNoteBook(const std::shared_ptr<NoteBook> &book);
  void back();
  // Turns edit mode on or off.
  void setup();

  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(Qt::ScreenOrientation orientation) const override;

  // BookShelfViewDataSource
  int numberOfBookInShelf(QNBookShelfView *shelf) override;
  int numberOfBookPerRowForShelf(QNBookShelfView *shelf) override;
  qreal rowHightOfShelfView(QNBookShelfView *shelf) override;
  QNBookCoverView *shelfViewCoverForBookAtIndex(QNBookShelfView *shelf, int index) override;
  QNBookShelfCell *shelfViewBackgroundOfRow(QNBookShelfView *shelf, int row) override;
  qreal shelfViewPaddingHightOfRow(QNBookShelfView *shelf, int row) override;
  qreal shelfViewLeftPaddingOfRow(QNBookShelfView *shelf, int row) override;
  std::optional<QSizeF> shelfViewCoverViewSizeInRow(QNBookShelfView *shelf, int row) override;

  // BookShelfViewDelegate
  void shelfViewDidSelectBook(QNBookShelfView *shelf, int index) override;
  bool shelfViewCanMoveCover(QNBookShelfView *shelf, int from, int to) override;
  void shelfViewMoveIndex(QNBookShelfView *shelf, int from, int to) override;
  void shelfViewRemoveBookAtIndex(QNBookShelfView *shelf, int index) override;

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;

private:
  int pageCount() const;
  void addPage();
  void setEditButton(bool editing);
  void showThumbnail(const QString &pageIdentifier);
  void loadThumbnailsSoon();
  void loadShownThumbnails();

  std::shared_ptr<NoteBook> m_noteBook;
  QNBookShelfView *m_bookShelf;
  QGraphicsPixmapItem *m_logo;
  QNButton *m_editButton = nullptr;
  PageThumbnailCache m_thumbnails;
  bool m_loadQueued = false;
};
