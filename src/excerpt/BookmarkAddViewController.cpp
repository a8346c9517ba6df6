/*
 * Lays out the add-bookmark form: two line fields under a 40-point header whose left and right
 * 90-point boxes act as CANCEL and DONE. A release in CANCEL reports the cancel. A release in DONE
 * calls done, which checks the trimmed address, uses it as the title when the title is blank, adds
 * the bookmark to the store and reports done. cancelRect and doneRect give the same boxes in scene
 * coordinates.
 */
#include "BookmarkAddViewController.h"

#include "LineField.h"
#include "QNBookmark.h"
#include "QNBookmarkManager.h"
#include "common/Localization.h"
#include "common/QNAlertView.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {
constexpr qreal kHeader = 40;
const QRectF kCancelBox(0, 0, 90, kHeader);
// The DONE box is right-aligned: 320 − 90 puts its left edge at x 230.
const QRectF kDoneBox(BookmarkAddViewController::kWidth - 90, 0, 90, kHeader);
} // namespace

BookmarkAddViewController::BookmarkAddViewController(const QString &title, const QString &url,
                                                     QNBookmarkManager &store,
                                                     QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_store(store),
      m_title(new LineField(kWidth - 30, localizedString(QStringLiteral("TITLE")), this)),
      m_url(new LineField(kWidth - 30, localizedString(QStringLiteral("URL")), this)) {
  setZValue(50);
  resize(kWidth, kHeight);
  m_title->setPos(15, kHeader + 12);
  // The title field sits at y 52 and the address field 48 points lower at y 100, both 290 wide and
  // 15 in from each side.
  m_url->setPos(15, kHeader + 60);
  m_title->setText(title);
  m_url->setText(url);
}

QRectF BookmarkAddViewController::cancelRect() const {
  return mapRectToScene(kCancelBox);
}

QRectF BookmarkAddViewController::doneRect() const {
  return mapRectToScene(kDoneBox);
}

void BookmarkAddViewController::done() {
  // Whitespace alone counts as empty, and the stored address is the trimmed text.
  const QString url = m_url->text().trimmed();
  if (url.isEmpty()) {
    QNAlertView::alertWithTitle(localizedString(QStringLiteral("TIP")),
                                localizedString(QStringLiteral("URL CAN'T BE EMPTY")),
                                QNAlertTypeNotice);
    return;
  }
  const QString title = m_title->text().trimmed();
  // A blank title falls back to the address, so no bookmark is stored without a title.
  m_store.addBookmark(QNBookmark(url, title.isEmpty() ? url : title));
  Q_EMIT bookmarkAddControllerDone();
}

void BookmarkAddViewController::paint(QPainter *painter, const QStyleOptionGraphicsItem *,
                                      QWidget *) {
  painter->fillRect(rect(), QColor(240, 241, 245));
  painter->fillRect(QRectF(0, 0, kWidth, kHeader), QColor(225, 227, 232));
  painter->setPen(QColor(40, 40, 40));
  painter->drawText(QRectF(0, 0, kWidth, kHeader), Qt::AlignCenter,
                    localizedString(QStringLiteral("ADD BOOKMARK")));
  painter->setPen(QColor(20, 90, 200));
  painter->drawText(kCancelBox, Qt::AlignCenter, localizedString(QStringLiteral("CANCEL")));
  painter->drawText(kDoneBox, Qt::AlignCenter, localizedString(QStringLiteral("DONE")));
}

void BookmarkAddViewController::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  // The press must be accepted for the release to reach the form.
  event->accept();
}

void BookmarkAddViewController::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
  // The boxes are in the form's own coordinates, like event->pos(); a release outside both does
  // nothing.
  if (kCancelBox.contains(event->pos()))
    Q_EMIT bookmarkAddControllerCanceled();
  else if (kDoneBox.contains(event->pos()))
    done();
}
