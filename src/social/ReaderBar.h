#pragma once

#include <QGraphicsWidget>

// The title bar across the top of a reader page: a dark blue band with a white title in its
// middle; buttons are the page's, laid on it. Main thread.
class ReaderBar : public QGraphicsWidget {
  Q_OBJECT
public:
  ReaderBar(const QString &title, qreal fontPixels, bool bold, QGraphicsItem *parent = nullptr);

  QString title() const { return m_title; }
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
  QString m_title;
  QFont m_font;
};
