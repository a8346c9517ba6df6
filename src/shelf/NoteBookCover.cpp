/*
 * A shelf cover for one notebook. updateWithBook copies the title, the last-edit date and year,
 * and a cover picture from the notebook, and paintCover draws them on a cover of fixed size under
 * a name plate. In edit mode two badge buttons appear. Delete asks for confirmation before handing
 * the cover to its delegate, and edit runs editAction when one is set. The cover picture comes
 * from the picture cache when one was given, else from a plain cover; because painting is cached
 * per device, the update() after each change is what makes new values show.
 */
#include "NoteBookCover.h"

#include "CoverPictureCache.h"
#include "CoverViewDelegate.h"
#include "ShelfArtwork.h"

#include "common/DateHelpers.h"
#include "common/Localization.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "store/NoteBook.h"

#include <QPainter>
#include <QPointer>
#include <algorithm>

namespace {
const QColor kInk(56, 37, 32);

// The size is set in pixels, not in typographic points, so "points" here means device pixels.
QFont systemFont(int points) {
  QFont font;
  font.setPixelSize(points);
  return font;
}

// The pressed icon is the normal name with "s" appended, e.g. "book_delete_btn" and
// "book_delete_btns"; artwork without a size falls back to 28 x 28, and the button stays hidden
// until editing turns it on.
QNButton *badgeButton(const char *name, int tag, QGraphicsItem *parent) {
  const QString normal = QString::fromLatin1(name);
  auto *button = new QNButton(ShelfArtwork::icon(normal),
                              ShelfArtwork::icon(normal + QLatin1Char('s')), parent);
  if (button->size().isEmpty())
    button->setSize(QSizeF(28, 28));
  button->setData(0, tag);
  button->setZValue(10);
  button->setVisible(false);
  return button;
}
} // namespace

// Whatever size the frame has, the cover is always kSize; only the frame's top-left corner is
// used.
NoteBookCover::NoteBookCover(const QRectF &frame, CoverPictureCache *pictures,
                             QGraphicsItem *parent)
    : QNBookCoverView(QRectF(frame.topLeft(), kSize), parent), m_pictures(pictures),
      m_deleteButton(badgeButton("book_delete_btn", 100, this)),
      m_editButton(badgeButton("cover_edit_btn", 101, this)) {
  // Covers scroll far more often than they change: draw each once.
  setCacheMode(DeviceCoordinateCache);
  // With the 28-point fallback size, a centre 7 points in from the right and top edges makes half
  // the button reach 7 points past the cover's corner.
  m_deleteButton->setCenter(QPointF(kSize.width() - 7, 7));
  m_editButton->setCenter(QPointF(kSize.width() - 7, 50));
  connect(m_deleteButton, &QNButton::clicked, this, &NoteBookCover::deleteBook);
  connect(m_editButton, &QNButton::clicked, this, &NoteBookCover::editBook);
}

void NoteBookCover::updateWithBook(const std::shared_ptr<NoteBook> &book) {
  m_book = book;
  // A null notebook clears m_book but leaves the previous title, date and picture on screen.
  if (!book)
    return;
  m_title = book->name();
  const QDateTime edited = book->latestEditDate();
  // A notebook with no valid edit date shows neither date nor year.
  m_date = edited.isValid() ? stringWithSeperator(edited, QStringLiteral("."), false) : QString();
  m_year = edited.isValid() ? QString::number(edited.toLocalTime().date().year()) : QString();
  m_cover = m_pictures ? m_pictures->pictureFor(*book) : ShelfArtwork::plainCover(kSize);
  update();
}

void NoteBookCover::setIsEditing(bool editing) {
  QNBookCoverView::setIsEditing(editing);
  m_deleteButton->setVisible(editing);
  m_editButton->setVisible(editing);
}

void NoteBookCover::deleteBook() {
  // The alert calls back later, after the person confirms, so the cover is held by QPointer and
  // the notebook weakly; either may be gone or swapped by then.
  const QPointer<NoteBookCover> cover(this);
  const std::weak_ptr<NoteBook> asked = m_book;
  auto *alert = new QNAlertView(
      localizedString(QStringLiteral("Delete Book")),
      localizedString(QStringLiteral("Delete Book Warning")), QNAlertTypeConfirm, [cover, asked] {
        // The cover may have been reused for another notebook meanwhile.
        if (cover && cover->delegate() && !asked.expired() && cover->book() == asked.lock())
          cover->delegate()->deleteCover(cover);
      });
  alert->show();
}

void NoteBookCover::editBook() {
  if (editAction)
    editAction();
}

void NoteBookCover::paintCover(QPainter *painter) {
  const QRectF bounds(QPointF(), kSize);
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  if (!m_cover.isNull())
    painter->drawPixmap(bounds, m_cover, m_cover.rect());
  const QPixmap plate = ShelfArtwork::icon(QStringLiteral("name_cover"));
  if (!plate.isNull())
    painter->drawPixmap(bounds, plate, plate.rect());
  painter->setPen(kInk);
  // 25 points, smaller when a word of the name would not fit the label's width.
  const QRectF titleBox(12, 150, 100, 80);
  // Steps down from 25 while any single word is wider than the 100-wide label, stopping at 14 at
  // the least; an empty title has no words, so all_of is true and 25 is kept.
  int points = 25;
  for (; points > 14; --points) {
    const QFontMetricsF metrics(systemFont(points));
    const QStringList words = m_title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (std::all_of(words.begin(), words.end(), [&](const QString &word) {
          return metrics.horizontalAdvance(word) <= titleBox.width();
        }))
      break;
  }
  painter->setFont(systemFont(points));
  painter->drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_title);
  painter->setFont(systemFont(20));
  // The year and the date sit to the right of the title box, in fixed sizes that do not shrink.
  painter->drawText(QRectF(112, 160, 100, 30), Qt::AlignCenter, m_year);
  painter->setFont(systemFont(24));
  painter->drawText(QRectF(112, 190, 100, 30), Qt::AlignCenter, m_date);
}
