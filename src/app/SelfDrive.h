#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRandomGenerator>

class AppDelegate;
class NotePageController;
class QGraphicsItem;
class QTimer;

// The program driving itself, for tests that kill it at random moments: once
// the first screen shows, it works in the open notebook as a person would,
// through its own window with synthesized mouse and key events (strokes, text
// boxes, page turns, leaving the app), without end. Every save is reported on
// stderr, written whole as the line it is:
//   "drive: save begin <page file or -> <sha1 of the page file's new bytes or ->"
//   "drive: save end <1 or 0> <page file or -> <sha1 of what the page file holds or ->"
// and so is every atomic write, from its first start on:
//   "drive: write begin <file>", "drive: write end <1 or 0> <file>"
// and every stroke drawn, with its ends in the page's points:
//   "drive: stroke <page file> <x1> <y1> <x2> <y2>"
// so a test can tell a kill inside a save or a write from one outside, and
// which page file contents a kill may leave. Main thread.
class SelfDrive : public QObject {
  Q_OBJECT
public:
  SelfDrive(AppDelegate &delegate, quint32 seed);
  // Reports every atomic write, on whatever thread it runs, from now on.
  static void reportWrites();

private:
  void step();
  NotePageController *editor() const;
  void send(int type, const QPointF &scenePoint, Qt::MouseButton button, Qt::MouseButtons buttons);
  void click(const QGraphicsItem *item);
  void dragOnPage(const QPointF &from, const QPointF &to);
  void chooseTool(int tag);
  void drawStroke();
  void addText();
  void turn();
  void leaveApp();

  AppDelegate &m_delegate;
  QRandomGenerator m_random;
  QTimer *m_ticks;
  QPointer<NotePageController> m_watched;
};
