#pragma once

#include <QDateTime>
#include <QGraphicsWidget>

class QNActivityIndicator;

// The header above a timeline table's first row: an arrow and "Pull down to
// refresh", "Release to refresh" past its trigger height, a spinner and
// "Loading..." while a refresh runs, and the time of the last update. Main
// thread.
class PullToRefreshHeader : public QGraphicsWidget {
  Q_OBJECT
public:
  static constexpr qreal kTriggerHeight = 65;
  enum State { Normal, Pulling, Loading };

  explicit PullToRefreshHeader(QGraphicsItem *parent = nullptr);

  State state() const { return m_state; }
  void setState(State state);
  void setLastUpdated(const QDateTime &time);
  QString statusText() const;

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;

private:
  State m_state = Normal;
  QDateTime m_lastUpdated;
  QNActivityIndicator *m_spinner;
};
