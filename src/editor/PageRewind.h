#pragma once

class QGraphicsObject;
class QNRewindView;
class UndoCounts;
class UndoManager;

// The rewind dial over a page: 260 by 260 points on the page's centre, made on
// first use, faded in from 0.8 of its size in 0.25 s when the gesture begins
// and faded out in 0.25 s when it ends. While it shows, the gesture's turning
// undoes and redoes the page's steps by the rewind rule. The page, its undo
// manager and counts are not owned; the dial is a child of the page. Main thread.
class PageRewind {
public:
  PageRewind(QGraphicsObject *page, UndoManager &undoManager, UndoCounts &undoCounts);

  QNRewindView *dial() const { return m_dial; }
  bool isRewinding() const { return m_rewinding; }
  void start();
  void stop();
  // Turning by angle radians, anticlockwise positive.
  void rotate(float angle);

private:
  QGraphicsObject *m_page;
  UndoManager &m_undoManager;
  UndoCounts &m_undoCounts;
  QNRewindView *m_dial = nullptr;
  bool m_rewinding = false;
};
