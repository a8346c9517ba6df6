/*
 * Keeps the knob at the height of the current page and turns drags of it into page changes. The
 * data source gives the page count, the current page and the thumbnails. The delegate hears of
 * each new page during a drag and of the page on release. The control takes all presses while the
 * knob and bubble ignore buttons, and whether a press lands on the knob decides if later moves
 * drag it.
 */
#include "SlideNavigationControl.h"

#include "SlideBar.h"
#include "SlideNavigationControlDataSource.h"
#include "SlideNavigationControlDelegate.h"

#include "common/ValueAnimation.h"

#include <QGraphicsSceneMouseEvent>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

SlideNavigationControl::SlideNavigationControl(QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_slideBar(new SlideBar(this)) {
  setAcceptedMouseButtons(Qt::LeftButton);
}

void SlideNavigationControl::setDataSource(SlideNavigationControlDataSource *source) {
  if (source == m_dataSource)
    return;
  m_dataSource = source;
  // A null source leaves the count and the page as they were.
  if (!source)
    return;
  setPageCount(source->navigationControlGetPageCount(this));
  setIndex(source->navigationControlGetCurrentIndex(this));
}

void SlideNavigationControl::setIndex(int index) {
  // During a drag, m_currentIndex already holds the dragged page, so an owner echoing it back does
  // not pull the knob from under the finger.
  if (index == m_currentIndex)
    return;
  m_currentIndex = index;
  placeKnob(true);
  updateImage();
}

void SlideNavigationControl::setPageCount(int count) {
  if (count == m_pageCount)
    return;
  m_pageCount = count;
  placeKnob(true);
  updateImage();
}

qreal SlideNavigationControl::track() const {
  return std::max(0.0, size().height() - SlideBar::kSize.height());
}

qreal SlideNavigationControl::knobTopForIndex(int index) const {
  if (m_pageCount <= 0)
    return 0;
  // With a 400-point track and 10 pages, each page takes 40 points: page 3 sits at 120, and the
  // last page at 360, not 400.
  return track() / m_pageCount * std::clamp(index, 0, m_pageCount - 1);
}

int SlideNavigationControl::indexForKnobTop(qreal top) const {
  if (m_pageCount <= 0 || track() <= 0)
    return 0;
  // The slack keeps a knob placed on a page from rounding down to the one before.
  const double page = std::floor(top * m_pageCount / track() + 1e-6);
  // The knob can reach the end of the track: a top of 400 on a 400-point track gives 10, which is
  // held at page 9.
  return int(std::clamp(page, 0.0, double(m_pageCount - 1)));
}

void SlideNavigationControl::placeKnob(bool animated) {
  // Stopped so that a new placement does not fight an older one over the knob's y.
  if (m_placing)
    m_placing->stop();
  const qreal to = knobTopForIndex(m_currentIndex);
  if (!animated) {
    m_slideBar->setY(to);
    return;
  }
  m_placing =
      animateValue(this, m_slideBar->y(), to, kPlaceMs, [this](qreal y) { m_slideBar->setY(y); });
}

void SlideNavigationControl::updateImage() {
  // A hidden bubble needs no picture: it is asked for when the bubble shows,
  // so the editor's page turns read no thumbnails.
  const bool wanted = m_slideBar->isThumbeShown() && m_dataSource && m_pageCount > 0;
  const QImage thumb =
      wanted ? m_dataSource->navigationControlThumbForIndex(this, m_currentIndex) : QImage();
  m_slideBar->setThumbeForIndex(thumb, m_currentIndex);
}

void SlideNavigationControl::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  // The track length changed, so the knob jumps to its page's new place.
  placeKnob(false);
}

void SlideNavigationControl::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  m_pressed = true;
  m_dragging = QRectF(m_slideBar->pos(), SlideBar::kSize).contains(event->pos());
  if (!m_dragging)
    return;
  if (m_placing)
    m_placing->stop();
  // The bubble must be shown before updateImage, which reads a thumbnail only for a shown bubble.
  m_slideBar->showThumbe(true);
  updateImage();
}

void SlideNavigationControl::mouseMoveEvent(QGraphicsSceneMouseEvent *event) {
  if (!m_dragging)
    return;
  // The knob moves by this move's delta rather than to the finger, so it keeps the spot where it
  // was grabbed.
  const qreal top =
      std::clamp(m_slideBar->y() + event->pos().y() - event->lastPos().y(), 0.0, track());
  m_slideBar->setY(top);
  const int page = indexForKnobTop(top);
  if (page == m_currentIndex)
    return;
  m_currentIndex = page;
  updateImage();
  if (m_delegate)
    m_delegate->navigationControlPageChanged(this, page);
}

void SlideNavigationControl::mouseReleaseEvent(QGraphicsSceneMouseEvent *) {
  m_pressed = false;
  m_dragging = false;
  m_slideBar->showThumbe(false);
  if (m_delegate)
    m_delegate->navigationControlEndDragAtIndex(this, m_currentIndex);
}

// The grab lost before the finger lifted: the drag was cancelled.
void SlideNavigationControl::ungrabMouseEvent(QEvent *event) {
  QGraphicsWidget::ungrabMouseEvent(event);
  // After a normal release m_pressed is already false, so only a grab lost mid-press cancels the
  // drag.
  if (m_pressed)
    cancelDrag();
}

void SlideNavigationControl::cancelDrag() {
  m_pressed = false;
  m_dragging = false;
  m_slideBar->showThumbe(false);
  if (m_dataSource)
    m_currentIndex = m_dataSource->navigationControlGetCurrentIndex(this);
  placeKnob(true);
  updateImage();
}
