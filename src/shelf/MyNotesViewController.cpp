/*
 * Drives the notebook shelf screen. It answers the shelf view's data-source and delegate calls
 * from the shared NoteBookManager catalogue, so counts, covers, moves and removals all go through
 * that one catalogue by index. Covers and row backgrounds are recycled through the shelf's dequeue
 * calls under fixed identifiers and then filled with the book at their index, and cover pictures
 * are kept in m_pictures, which forgets a notebook whenever it may have changed or gone.
 * Navigation runs through the navigation controller: to NewBookController to add or edit a
 * notebook, and to the page editor made by ScreenRegistry to open one. On return, viewWillAppear
 * reads the jump argument and either reloads the whole shelf or refreshes one cover.
 */
#include "MyNotesViewController.h"

#include "NewBookController.h"
#include "NoteBookCover.h"
#include "QNBookShelfCell.h"
#include "QNBookShelfView.h"
#include "ShelfArtwork.h"
#include "ShelfSearchView.h"
#include "shell/ScreenRegistry.h"

#include "common/DiagnosticLog.h"
#include "common/Localization.h"
#include "common/QNButton.h"
#include "common/UsageAnalytics.h"
#include "common/ValueAnimation.h"
#include "shell/QNNavigationController.h"
#include "shell/QNNavigationItem.h"
#include "shell/QNPageTransition.h"
#include "store/BookTemplate.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NoteSearchIndex.h"

#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QPainter>

namespace {
// The cast in shelfViewCoverForBookAtIndex relies on covers dequeued under this identifier being
// NoteBookCover, the only kind this file gives it.
const QString kCoverIdentifier = QStringLiteral("notebookCoverIdentifier");
const QString kRowIdentifier = QStringLiteral("shelfRowIdentifier");
// Name under which the page view is logged to UsageAnalytics between viewWillAppear and
// viewWillDisappear.
const QString kPageName = QStringLiteral("我的笔记本");

NoteBookManager &catalogue() {
  return NoteBookManager::sharedNoteBookManager();
}

// A bar button takes a normal and a pressed icon. setEditState swaps which edit icon plays which
// role, and that swap shows the mode.
QNButton *barButton(const QString &normal, const QString &pressed) {
  return new QNButton(ShelfArtwork::icon(normal), ShelfArtwork::icon(pressed));
}
} // namespace

// m_pictures is built for the cover size, so the pictures it holds match what a NoteBookCover
// shows. m_search is built on m_searchIndex, which the header's member order creates first.
MyNotesViewController::MyNotesViewController(QGraphicsItem *parent)
    : BaseViewController(parent), m_bookShelf(new QNBookShelfView(this)),
      m_bird(new QGraphicsPixmapItem(ShelfArtwork::icon(QStringLiteral("logo_dark")), this)),
      m_addButton(barButton(QStringLiteral("add_btn"), QStringLiteral("add_btns"))),
      m_pictures(NoteBookCover::kSize), m_searchIndex(new NoteSearchIndex(this)),
      m_search(new ShelfSearchView(m_searchIndex, this)) {
  setTitle(localizedString(QStringLiteral("MY NOTEBOOKS")));
  setFlag(ItemClipsChildrenToShape);
  // Behind the shelf at z -1 and blind to mouse buttons, the logo never takes a tap meant for a
  // cover.
  m_bird->setZValue(-1);
  m_bird->setAcceptedMouseButtons(Qt::NoButton);
  m_bookShelf->setHeaderHight(kHeaderHeight);
  m_bookShelf->setShelfDelegate(this);
  // The screen is both data source and delegate of its shelf. The destructor withdraws the data
  // source.
  m_bookShelf->setDataSource(this);
  connect(m_addButton, &QNButton::clicked, this, &MyNotesViewController::addBook);
  qnNavigationItem()->setLeftBarItems({m_addButton});
  // Builds the first edit button and leaves the shelf out of edit mode.
  setEditState(false);
  // Above the shelf, so the search results draw over the covers.
  m_search->setZValue(1);
  connect(m_search, &ShelfSearchView::hitChosen, this,
          [this](const NoteSearchIndex::Hit &hit, const QString &query) {
            // The hit names a notebook by identifier, and one no longer in the catalogue is
            // ignored. A negative pageIndex means the notebook itself matched, so it opens at its
            // current page with no search text. A page hit opens that page and passes the query
            // along.
            if (const NoteBookPtr book = catalogue().bookWithIdentifier(hit.notebook))
              openBook(book, hit.pageIndex < 0 ? book->currentPage() : hit.pageIndex,
                       hit.pageIndex < 0 ? QString() : query);
          });
  m_searchIndex->load();
}

MyNotesViewController::~MyNotesViewController() {
  // The shelf asks its data source while it goes; let it go first.
  m_bookShelf->setDataSource(nullptr);
}

void MyNotesViewController::resizeEvent(QGraphicsSceneResizeEvent *event) {
  BaseViewController::resizeEvent(event);
  m_bookShelf->setGeometry(rect());
  // The search view sits 6 units down and spans the full width, inside the shelf's header band of
  // kHeaderHeight.
  m_search->setPos(0, 6);
  m_search->setWidth(rect().width());
  // The logo is centred on the screen, so it must be placed again on every resize.
  placeBird();
}

void MyNotesViewController::placeBird() {
  // Moves the box's centre onto the screen's centre. For example, a 200×100 logo on a 768×1024
  // screen lands at (284, 462).
  const QRectF box = m_bird->boundingRect();
  m_bird->setPos(rect().center() - box.center());
}

void MyNotesViewController::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->fillRect(rect(), ShelfArtwork::backdrop());
}

void MyNotesViewController::reloadData() {
  m_bookShelf->reloadData();
}

void MyNotesViewController::viewWillAppear(bool animated) {
  // Every return leaves edit mode, so a shelf left editing comes back normal.
  setEditState(false);
  const QVariantMap argument = jumpArgument().toMap();
  // The new-notebook screen and PDF import send their notebook back under newNoteBook. In that
  // case its cached picture is dropped and the whole shelf is reloaded, since the count and order
  // may have changed.
  const auto changed = argument.value(QStringLiteral("newNoteBook")).value<NoteBookPtr>();
  if (changed) {
    m_pictures.forget(changed->identifier());
    reloadData();
  } else {
    // Back from the editor, only the notebook openBook last recorded needs a new cover.
    // refreshCover returns on null.
    refreshCover(catalogue().editingNote());
  }
  UsageAnalytics::shared().beginLogPageView(kPageName);
  BaseViewController::viewWillAppear(animated);
}

void MyNotesViewController::viewWillDisappear(bool animated) {
  UsageAnalytics::shared().endLogPageView(kPageName);
  BaseViewController::viewWillDisappear(animated);
}

// Pages edited in the editor moved the notebook's date and may have changed its cover.
void MyNotesViewController::refreshCover(const NoteBookPtr &book) {
  if (!book)
    return;
  // The picture is dropped even when no cover shows the book, so its next cover reads the new one.
  m_pictures.forget(book->identifier());
  for (QNBookCoverView *shown : m_bookShelf->covers()) {
    auto *cover = static_cast<NoteBookCover *>(shown);
    // Pointers are compared, so only covers bound to this same NoteBook object are updated.
    if (cover->book() == book)
      cover->updateWithBook(book);
  }
}

bool MyNotesViewController::shouldAutorotateToInterfaceOrientation(
    Qt::ScreenOrientation orientation) const {
  // Only the portrait orientations are allowed, although numberOfBookPerRowForShelf still answers
  // for landscape.
  return orientation == Qt::PortraitOrientation || orientation == Qt::InvertedPortraitOrientation;
}

void MyNotesViewController::setEditState(bool editing) {
  m_bookShelf->setEditing(editing);
  const QString on = QStringLiteral("edit_btns");
  const QString off = QStringLiteral("edit_btn");
  // A new button is built on each call instead of restyling the old one. In edit mode edit_btns is
  // its normal icon and edit_btn its pressed one, and the reverse outside edit mode. The
  // navigation item's right side is replaced, and m_editButton follows the latest button.
  QNButton *button = editing ? barButton(on, off) : barButton(off, on);
  connect(button, &QNButton::clicked, this, &MyNotesViewController::edit);
  m_editButton = button;
  qnNavigationItem()->setRightBarItems({button});
}

void MyNotesViewController::edit() {
  // The mode is read back from the shelf rather than kept in a flag of its own.
  setEditState(!m_bookShelf->isEditing());
}

void MyNotesViewController::addBook() {
  // With no navigation controller, nothing happens.
  if (QNNavigationController *navigation = qnNavigationController())
    navigation->pageJump(new NewBookController, QVariant(), QNTransitionType::Push,
                         QNTransitionSubtype::FromBottom, false);
}

void MyNotesViewController::editBook(const std::shared_ptr<NoteBook> &book) {
  QNNavigationController *navigation = qnNavigationController();
  if (!navigation || !book)
    return;
  auto *screen = new NewBookController;
  screen->setTitle(localizedString(QStringLiteral("EditBook")));
  screen->setNoteBook(book);
  // The notebook's template as the notebook wears it: its background and its
  // own cover (read from disk, as after a start nothing holds it yet), so Done
  // keeps that cover rather than the template's stock one. Without a cover file
  // nothing is read: bookCover() would copy the stock one in before Done.
  std::unique_ptr<BookTemplate> own = book->bookTemplate();
  if (QFileInfo::exists(book->coverPath()))
    own->setBookCover(book->bookCover());
  screen->setSelectedTemplate(std::move(own));
  navigation->pageJump(screen, QVariant(), QNTransitionType::Push, QNTransitionSubtype::FromBottom,
                       false);
}

// The shelf's data source.

int MyNotesViewController::numberOfBookInShelf(QNBookShelfView *) {
  // Called by the shelf on each reload, so the count always matches the catalogue at that moment.
  return catalogue().count();
}

// Three covers a row in portrait, four in landscape. For example, 10 notebooks in portrait fill
// three full rows of 3 plus one more cover.
int MyNotesViewController::numberOfBookPerRowForShelf(QNBookShelfView *shelf) {
  const Qt::ScreenOrientation orientation = shelf->orientation();
  return orientation == Qt::LandscapeOrientation || orientation == Qt::InvertedLandscapeOrientation
             ? 4
             : 3;
}

qreal MyNotesViewController::rowHightOfShelfView(QNBookShelfView *) {
  return kRowHeight;
}

qreal MyNotesViewController::shelfViewLeftPaddingOfRow(QNBookShelfView *, int) {
  return 50;
}

std::optional<QSizeF> MyNotesViewController::shelfViewCoverViewSizeInRow(QNBookShelfView *, int) {
  return NoteBookCover::kSize;
}

QNBookCoverView *MyNotesViewController::shelfViewCoverForBookAtIndex(QNBookShelfView *shelf,
                                                                     int index) {
  auto *cover =
      static_cast<NoteBookCover *>(shelf->dequeueReusableCoverWithIdentifier(kCoverIdentifier));
  // A fresh cover reads its pictures from m_pictures, which it shares with every other cover.
  if (!cover) {
    cover = new NoteBookCover(QRectF(), &m_pictures);
    cover->setIdentifier(kCoverIdentifier);
  }
  const NoteBookPtr book = catalogue().bookAtIndex(index);
  cover->updateWithBook(book);
  // The edit action holds the book weakly, so a cover waiting in the reuse queue does not keep a
  // removed notebook alive. lock() then yields null, and editBook returns on it.
  const std::weak_ptr<NoteBook> shown = book;
  cover->editAction = [this, shown] { editBook(shown.lock()); };
  return cover;
}

QNBookShelfCell *MyNotesViewController::shelfViewBackgroundOfRow(QNBookShelfView *shelf, int) {
  // Row backgrounds are recycled like covers, under their own identifier.
  QNBookShelfCell *cell = shelf->dequeueReusableCellWithIdentifier(kRowIdentifier);
  if (!cell) {
    cell = new QNBookShelfCell;
    cell->setIdentifier(kRowIdentifier);
  }
  // The plank's top surface meets the covers' lower edge.
  const qreal plankTop = 10 + NoteBookCover::kSize.height() - 7;
  // Drawn once at the window's width; the row stretches it to its own.
  cell->setBackgroundImage(ShelfArtwork::shelfRow(768, kRowHeight, plankTop));
  return cell;
}

// The shelf's delegate.

void MyNotesViewController::shelfViewDidSelectBook(QNBookShelfView *, int index) {
  // Opens at the notebook's current page with no search text. A null book opens nothing.
  if (const NoteBookPtr book = catalogue().bookAtIndex(index))
    openBook(book, book->currentPage(), {});
}

void MyNotesViewController::openBook(const NoteBookPtr &book, int pageIndex,
                                     const QString &searchText) {
  QNNavigationController *navigation = qnNavigationController();
  if (!book || !navigation)
    return;
  // The editor is made through the registry by key. If none is made, the failure is logged and the
  // shelf stays.
  BaseViewController *editor = ScreenRegistry::makeScreen(ScreenRegistry::kNotePageController);
  if (!editor) {
    QUILL_LOG_ERROR("shelf: no page editor", "screen", 0, ScreenRegistry::kNotePageController);
    return;
  }
  // Recorded before the jump, so viewWillAppear can refresh this notebook's cover on return.
  catalogue().setEditingNote(book);
  navigation->pageJump(editor, QVariantMap{{QStringLiteral("notebook"), QVariant::fromValue(book)},
                                           {QStringLiteral("notePageIndex"), pageIndex},
                                           {QStringLiteral("searchText"), searchText}});
}

bool MyNotesViewController::shelfViewCanMoveCover(QNBookShelfView *, int from, int to) {
  // Both ends must index an existing notebook. With 5 notebooks, 0→4 is allowed and 4→5 is
  // refused.
  return from >= 0 && to >= 0 && from < catalogue().count() && to < catalogue().count();
}

void MyNotesViewController::shelfViewMoveIndex(QNBookShelfView *, int from, int to) {
  catalogue().moveBookFromIndex(from, to);
}

void MyNotesViewController::shelfViewRemoveBookAtIndex(QNBookShelfView *, int index) {
  // The picture is forgotten before removal, while the index still names this notebook.
  if (const NoteBookPtr book = catalogue().bookAtIndex(index))
    m_pictures.forget(book->identifier());
  catalogue().removeBookAtIndex(index);
}

// The start-up splash: the backdrop grows and fades away from over the whole
// window, the logo gives way to the mark behind the shelf, then the covers
// come in one after another. Its pictures take no touches, and leave when done.

void MyNotesViewController::beginSplash() {
  // Covers the navigation controller's whole area when there is one, bars included. Otherwise it
  // covers only this screen.
  QGraphicsItem *root =
      qnNavigationController() ? static_cast<QGraphicsItem *>(qnNavigationController()) : this;
  const QRectF bounds = root->boundingRect();
  // The resting logo starts hidden and the covers leave the shelf, so both can come in later.
  m_splashing = true;
  placeBird();
  m_bird->setOpacity(0);
  m_bookShelf->hideCovers();

  // Drawn at twice the size with a device pixel ratio of 2, so it stays sharp as it grows to
  // double. It is painted from 0,0, hence the translation.
  QImage wall((bounds.size() * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
  wall.setDevicePixelRatio(2);
  QPainter painter(&wall);
  painter.fillRect(bounds.translated(-bounds.topLeft()), ShelfArtwork::backdrop());
  painter.end();
  auto *background = new QGraphicsPixmapItem(QPixmap::fromImage(wall), root);
  auto *logo = new QGraphicsPixmapItem(ShelfArtwork::icon(QStringLiteral("logo_dark")), root);
  // Both pictures ignore mouse buttons and sit at z 10000 above everything else. Scale turns
  // around their centres.
  for (QGraphicsPixmapItem *picture : {background, logo}) {
    picture->setAcceptedMouseButtons(Qt::NoButton);
    picture->setZValue(10000);
    picture->setTransformOriginPoint(picture->boundingRect().center());
  }
  background->setPos(bounds.topLeft());
  // The logo starts at twice its size, centred on the window.
  logo->setScale(2);
  logo->setPos(bounds.center() - logo->boundingRect().center());

  // First step of kSplashStepMs (1500 ms). At t = 0.5 the backdrop is 1.5 times its size at half
  // opacity.
  animateValue(
      this, 0, 1, kSplashStepMs,
      [background](qreal t) {
        background->setScale(1 + t);
        background->setOpacity(1 - t);
      },
      [this, background, logo] {
        // The backdrop is deleted when its step ends. The second step crossfades the big logo into
        // m_bird.
        delete background;
        animateValue(
            this, 0, 1, kSplashStepMs,
            [this, logo](qreal t) {
              logo->setOpacity(1 - t);
              m_bird->setOpacity(t);
            },
            [this, logo] {
              // finishSplash runs only after both steps, with the logo gone.
              delete logo;
              finishSplash();
            });
      });
}

// Reaches the splash's end state without animation: logo shown, covers shown at once.
// splashFinished is queued, so a caller that connects after this returns still receives it.
void MyNotesViewController::skipSplash() {
  placeBird();
  m_bird->setOpacity(1);
  m_bookShelf->showCoversAnimated(false);
  QMetaObject::invokeMethod(this, &MyNotesViewController::splashFinished, Qt::QueuedConnection);
}

void MyNotesViewController::finishSplash() {
  // Connected before showCoversAnimated so the signal cannot be missed. The handler disconnects
  // itself on the first coversShown, so a later showing of the covers emits nothing.
  connect(m_bookShelf, &QNBookShelfView::coversShown, this, [this] {
    disconnect(m_bookShelf, &QNBookShelfView::coversShown, this, nullptr);
    m_splashing = false;
    Q_EMIT splashFinished();
  });
  m_bookShelf->showCoversAnimated(true);
}
