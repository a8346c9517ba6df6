/*
 * Shows the detail page's post with WeiboPreViewCell's layout, swapping in its own time separator,
 * sizing itself to the post after each update and drawing a 1-point grey line under it.
 */
#include "WeiboContentView.h"

#include <QPainter>

WeiboContentView::WeiboContentView(QGraphicsItem *parent) : WeiboPreViewCell(QString(), parent) {
  resize(kWidth, 300);
}

QString WeiboContentView::timeSeparator() const {
  return QStringLiteral(" 来自");
}

void WeiboContentView::updateWithDataDictionary(const QVariantMap &post) {
  WeiboPreViewCell::updateWithDataDictionary(post);
  // Resized after the base has filled the parts, so the height and the bottom line match this
  // post.
  resize(kWidth, heightForContent(post));
}

void WeiboContentView::paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
                             QWidget *widget) {
  WeiboPreViewCell::paint(painter, option, widget);
  // The line under the post, 20 points in from each side.
  painter->fillRect(QRectF(20, size().height() - 1, size().width() - 40, 1), QColor(214, 216, 219));
}
