#pragma once

#include <QGraphicsWidget>
#include <QPointer>

class SlideBar;
class SlideNavigationControlDataSource;
class SlideNavigationControlDelegate;
class QVariantAnimation;

// The page strip: a narrow vertical bar whose knob stands for the current
// page. Page i of n places the knob's top at i steps of (height - knob
// height) / n; a knob dragged to top t stands for page floor(t * n /
// (height - knob height)), held within the pages. Dragging the knob (it
// stays inside the strip) shows the bubble with the page under it and tells
// the delegate of each new page; lifting the finger hides the bubble and
// tells the page where the drag ended, also after a press beside the knob.
// A cancelled drag puts the knob back on the data source's page. Every press
// inside the strip is its own; the bubble takes none. Without pages the knob
// stays at the top. The data source and delegate are not owned. Main thread.
class SlideNavigationControl : public QGraphicsWidget {
  Q_OBJECT
public:
  static constexpr int kPlaceMs = 250;

  explicit SlideNavigationControl(QGraphicsItem *parent = nullptr);

  // A new source is asked for the page count and the current page at once.
  void setDataSource(SlideNavigationControlDataSource *source);
  void setDelegate(SlideNavigationControlDelegate *delegate) { m_delegate = delegate; }
  // Both do nothing when the value is unchanged; otherwise the knob moves
  // over 0.25 s and the bubble is refreshed.
  void setIndex(int index);
  void setPageCount(int count);

  SlideBar *slideBar() const { return m_slideBar; }
  bool isDragging() const { return m_dragging; }
  int currentIndex() const { return m_currentIndex; }
  int pageCount() const { return m_pageCount; }
  // Where page index's knob top lies, and the page a knob top stands for.
  qreal knobTopForIndex(int index) const;
  int indexForKnobTop(qreal top) const;
  // The bubble's picture and number from the data source.
  void updateImage();

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
  void ungrabMouseEvent(QEvent *event) override;
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;

private:
  qreal track() const;
  void placeKnob(bool animated);
  void cancelDrag();

  SlideBar *m_slideBar;
  SlideNavigationControlDataSource *m_dataSource = nullptr;
  SlideNavigationControlDelegate *m_delegate = nullptr;
  QPointer<QVariantAnimation> m_placing;
  bool m_dragging = false;
  bool m_pressed = false;
  int m_currentIndex = 0;
  int m_pageCount = 0;
};
