#pragma once

#include <QObject>

class QGraphicsWidget;
class TextWidget;

// Keeps a text being edited clear of the on-screen keyboard. While the
// keyboard shows, the screen's scrolling content is taller by the keyboard's
// height; a text box that begins editing lower than the part the keyboard
// leaves free scrolls the content up by that height. The screen and its
// content are not owned. Main thread.
class KeyboardAvoider : public QObject {
  Q_OBJECT
public:
  KeyboardAvoider(QGraphicsWidget *screen, QGraphicsWidget *content);

  // Follows the keyboard's frame from start until stop (while the screen shows).
  void start();
  void stop();
  // Lays the content out again for the screen's size and the keyboard's frame.
  void layout();
  void keepVisible(TextWidget *box);

private:
  void placeContent();

  QGraphicsWidget *m_screen;
  QGraphicsWidget *m_content;
  qreal m_contentHeight = 0;
  qreal m_contentOffset = 0;
  QMetaObject::Connection m_keyboardConnection;
};
