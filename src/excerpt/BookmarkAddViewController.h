#pragma once

#include <QGraphicsWidget>

class LineField;
class QNBookmarkManager;

// The add-bookmark form: a title and an address, filled with the page's,
// with CANCEL and DONE in its header. DONE with an empty address shows the
// notice "URL CAN'T BE EMPTY" and keeps the form; otherwise an empty title
// becomes the address, the bookmark is added to the store (which must outlive
// the form) and done is reported. Main thread.
class BookmarkAddViewController : public QGraphicsWidget {
  Q_OBJECT
public:
  static constexpr qreal kWidth = 320;
  static constexpr qreal kHeight = 150;

  BookmarkAddViewController(const QString &title, const QString &url, QNBookmarkManager &store,
                            QGraphicsItem *parent);

  LineField *titleField() const { return m_title; }
  LineField *urlField() const { return m_url; }
  QRectF cancelRect() const;
  QRectF doneRect() const;
  void done();

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
  void bookmarkAddControllerCanceled();
  void bookmarkAddControllerDone();

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
  QNBookmarkManager &m_store;
  LineField *m_title;
  LineField *m_url;
};
