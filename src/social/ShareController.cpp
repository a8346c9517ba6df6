/*
 * Builds the share menu as a list of titled actions, draws it as a column of rows, and runs a
 * row's action when a press and a release land on the same row. The constructor fills m_sources in
 * menu order. paint, rowRect, rowAt and the popover size all read that list, so its count sets the
 * menu's height. Page entries take the page item's picture when they run. The PDF entry resolves
 * the weakly held notebook, asks for a path, stores the open page, then leaves the writing to a
 * worker whose result is shown on the main thread.
 */
#include "ShareController.h"

#include "FBShareViewController.h"
#include "MailShareController.h"
#include "QNFacebookEngine.h"
#include "QNTwitterEngine.h"
#include "ShareText.h"
#include "TwitterShareViewController.h"
#include "common/DiagnosticLog.h"
#include "common/FolderPaths.h"
#include "common/ImageHelpers.h"
#include "common/Localization.h"
#include "common/QNAlertView.h"
#include "common/ViewHelpers.h"
#include "media/PictureAlbumSaver.h"
#include "pdf/PageExport.h"
#include "sketch/PopoverItem.h"
#include "store/NoteBook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QtConcurrent>

namespace {
constexpr qreal kSideInset = 10;
constexpr qreal kTopInset = 20;

// The test hook is shared by every menu. When it is empty, choosePdfPath falls back to the desktop
// dialog.
ShareController::PdfPathChooser g_pdfPathChooser;

QString choosePdfPath(const QString &suggested) {
  if (g_pdfPathChooser)
    return g_pdfPathChooser(suggested);
  return QFileDialog::getSaveFileName(nullptr, localizedString(QStringLiteral("Export PDF")),
                                      suggested, QStringLiteral("PDF (*.pdf)"));
}

// Shows a localised notice. key is a localisation key, not the text shown.
void notice(const char *key) {
  QNAlertView::alertWithTitle(localizedString(QStringLiteral("TIP")),
                              localizedString(QLatin1String(key)), QNAlertTypeNotice);
}
} // namespace

// Rows appear in the order entry is called: ten rows, so the default height is 45 * 10 + 40 = 490.
ShareController::ShareController(QGraphicsItem *parent) : QGraphicsObject(parent) {
  const auto entry = [this](const char *key, std::function<void()> action) {
    m_sources.append({localizedString(QLatin1String(key)), std::move(action)});
  };
  const auto mail = [](const QImage &picture) {
    (new MailShareController(ShareText::mailBody(), picture))->sendEMail();
  };
  // A composer needs a scene to show in. With no page item, or one outside a scene, it is deleted
  // unshown.
  const auto compose = [this](SNSShareViewController *panel) {
    if (m_page && m_page->scene())
      panel->show(m_page->scene());
    else
      delete panel;
  };
  // The app shares pass a null picture, so only the text is sent.
  entry("Share App Via Email", [mail] { mail({}); });
  entry("Share Current Page Via Email", [this, mail] { mail(pagePicture()); });
  entry("Share App Via Tweetter",
        [compose] { compose(new TwitterShareViewController(ShareText::longPost(), {})); });
  entry("Tweet Current Page", [this, compose] {
    compose(new TwitterShareViewController(ShareText::longPost(), pagePicture()));
  });
  entry("Share App On Facebook",
        [compose] { compose(new FBShareViewController(ShareText::longPost(), {})); });
  entry("Share Current Page On Facebook", [this, compose] {
    compose(new FBShareViewController(ShareText::longPost(), pagePicture()));
  });
  entry("Save as picture", [this] { PictureAlbumSaver::saveWithNotice(pagePicture()); });
  entry("Export PDF", [this] { exportPdf(); });
  entry("Sign Out Of Twitter",
        [] { signOut(new QNTwitterEngine(SocialSettings::fromDefaults())); });
  entry("Sign Out Of Facebook",
        [] { signOut(new QNFacebookEngine(SocialSettings::fromDefaults())); });
}

void ShareController::setNoteBook(std::shared_ptr<NoteBook> book, std::function<bool()> storePage) {
  m_book = book;
  m_storePage = std::move(storePage);
}

void ShareController::setPdfPathChooser(PdfPathChooser chooser) {
  g_pdfPathChooser = std::move(chooser);
}

void ShareController::exportPdf() {
  // The notebook is held weakly. If it is gone by the time the row is chosen, nothing happens and
  // no notice is shown.
  const std::shared_ptr<NoteBook> book = m_book.lock();
  if (!book)
    return;
  // The title is the user's text: it may hold "/", ".." or control characters.
  const QString name = fileNameFromText(book->name(), localizedString(QStringLiteral("Untitled")));
  const QString path = choosePdfPath(QDir::home().filePath(name + QStringLiteral(".pdf")));
  // An empty path means the user cancelled, so nothing is stored or written.
  if (path.isEmpty())
    return;
  // The page is stored only after a path is chosen, and a failed store stops the export before any
  // file is written.
  if (m_storePage && !m_storePage()) {
    notice("PDF NOT EXPORTED");
    return;
  }
  // Every page is exported, in notebook order 0 to pageCount() - 1.
  QList<int> pages;
  for (int i = 0; i < book->pageCount(); ++i)
    pages.append(i);
  // The worker reads its own copy of the notebook from disk.
  QtConcurrent::run([record = book->infoDictionary(), pages, path] {
    NoteBook copy(record);
    QString error;
    if (PageExport::write(copy, pages, PageExport::Format::Pdf, path, &error))
      return QString();
    // An empty result means success. A failure with no message still returns a non-empty string
    // (the path), so it is reported as not exported.
    return error.isEmpty() ? path : error;
  }).then(qApp, [](const QString &error) {
    if (!error.isEmpty())
      QUILL_LOG_ERROR("PDF export failed", "file", 0, error);
    notice(error.isEmpty() ? "PDF EXPORTED" : "PDF NOT EXPORTED");
  });
}

// The single-shot connection runs the logout once, on the first restored signal. Because the
// engine is the context, the slot goes with the engine. The engine frees itself only after its
// logout callback.
template <typename Engine> void ShareController::signOut(Engine *engine) {
  // The stored login is read before it is removed, so a read answering late
  // cannot bring it back.
  QObject::connect(
      engine, &Engine::restored, engine,
      [engine] {
        engine->logOut([engine] {
          engine->deleteLater();
          notice("Signed Out");
        });
      },
      Qt::SingleShotConnection);
}

QSizeF ShareController::contentSizeForViewInPopover() const {
  // The width is 280 when this localised title has fewer than 11 characters, else 380. The height
  // is 45 per row plus 40: 20 above the rows and 20 below.
  const bool narrow = localizedString(QStringLiteral("Share Current Page Via Weibo")).size() < 11;
  return {narrow ? 280.0 : 380.0, kRowHeight * m_sources.size() + 40};
}

// Row i starts 20 + 45 * i from the top, 10 from each side. For example, row 2 of a 280-wide menu
// is at (10, 110), 260 by 45.
QRectF ShareController::rowRect(int index) const {
  return QRectF(kSideInset, kTopInset + index * kRowHeight,
                contentSizeForViewInPopover().width() - 2 * kSideInset, kRowHeight);
}

// Out-of-range indexes, including the -1 from a release off the pressed row, are ignored.
void ShareController::selectRow(int index) {
  if (index < 0 || index >= m_sources.size())
    return;
  // The popover lets this menu go once the touch is over; the action is kept.
  const std::function<void()> action = m_sources[index].action;
  PopoverItem::sharedPopover()->dismiss(true);
  action();
}

// The page is paper: drawn on white, its picture has no alpha to flatten
// before a JPEG is made of it.
QImage ShareController::pagePicture() const {
  return imageFromView(m_page, Qt::white);
}

// Returns -1 when the point lies in no row, such as in the insets.
int ShareController::rowAt(const QPointF &point) const {
  for (int i = 0; i < m_sources.size(); ++i)
    if (rowRect(i).contains(point))
      return i;
  return -1;
}

QRectF ShareController::boundingRect() const {
  return QRectF(QPointF(), contentSizeForViewInPopover());
}

void ShareController::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  QFont font = painter->font();
  font.setPixelSize(17);
  font.setBold(true);
  painter->setFont(font);
  for (int i = 0; i < m_sources.size(); ++i) {
    // Only a menu of two or more rows gets the bottom cap, and only on its last row. The name gets
    // an "s" suffix for the pressed look.
    const bool last = i == m_sources.size() - 1 && m_sources.size() > 1;
    QString picture = last ? QStringLiteral("cell_bg_bottom") : QStringLiteral("cell_bg_top");
    if (i == m_pressed)
      picture += QLatin1Char('s');
    const QRectF row = rowRect(i);
    painter->drawImage(row, artworkImage(picture));
    painter->setPen(QColor(60, 60, 60));
    painter->drawText(row.adjusted(14, 0, -30, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      m_sources[i].title);
    painter->setPen(QPen(QColor(150, 150, 150), 2.2, Qt::SolidLine, Qt::RoundCap));
    // The chevron's tip sits 14 in from the row's right edge. Its arms reach 6 left and 7 up and
    // down.
    const QPointF tip(row.right() - 14, row.center().y());
    painter->drawPolyline(QPolygonF{tip + QPointF(-6, -7), tip, tip + QPointF(-6, 7)});
  }
}

void ShareController::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  m_pressed = rowAt(event->pos());
  update();
}

void ShareController::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
  // A release counts only on the row that was pressed. Sliding to another row cancels it, and
  // selectRow then ignores -1.
  const int chosen = rowAt(event->pos()) == m_pressed ? m_pressed : -1;
  m_pressed = -1;
  update();
  selectRow(chosen);
}
