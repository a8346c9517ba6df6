#pragma once

#include <QGraphicsView>

class QGraphicsItem;
class QGraphicsWidget;
class WindowGestureRelay;

// The one window: a view of its own scene, whose 768 by 1024 point area is
// scaled to fit the window (keeping its aspect; the rest is letterboxed).
// The root controller is a scene item laid over the whole point area; the
// scene owns it. The alert center shows its alerts in this window's scene.
//
// It follows the on-screen keyboard that the platform's input method
// announces, so screens can keep clear of it: keyboardFrame is where the
// keyboard lies in the window's points, empty while none is shown (always, on
// a desktop without an on-screen keyboard). It can also relay a double tap and
// a still hold of one finger anywhere in the window as notifications
// (WindowGestureRelay); both relays are off until switched on.
// Main thread only.
class QNWindow : public QGraphicsView {
  Q_OBJECT
public:
  static constexpr QSize pointSize{768, 1024};

  explicit QNWindow(QWidget *parent = nullptr);
  ~QNWindow() override;

  void setRootViewController(QGraphicsWidget *controller);
  QGraphicsWidget *rootViewController() const { return root; }

  // Shows the window at the point size, or scaled down to fit a smaller screen.
  void makeKeyAndVisible();

  // The window's content as shown, at the window's size.
  QImage snapshot();

  QRectF keyboardFrame() const { return m_keyboardFrame; }
  // Whether the keyboard is shown and lies wholly inside the window (a split
  // or undocked keyboard partly off the edge does not count).
  bool isKeyboardShowing() const { return m_keyboardShowing; }
  // Whether point, in view's coordinates (the window's points when view is
  // null), lies on the keyboard.
  bool pointOnKeyboard(const QPointF &point, const QGraphicsItem *view = nullptr) const;
  // What an announcement of the input method runs: the keyboard's frame in
  // the window's own (widget) coordinates, and whether it is shown.
  void keyboardDidChange(const QRectF &frameInWindow, bool visible);

  void beginDoubleTapNotification();
  void endDoubleTapNotification();
  void beginLongPressNotification();
  // Also drops a hold being timed.
  void endLongPressNotification();
  WindowGestureRelay *gestureRelay() const { return m_gestures; }

Q_SIGNALS:
  void keyboardChanged();

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  void followInputMethod();

  QGraphicsWidget *root = nullptr;
  WindowGestureRelay *m_gestures;
  QRectF m_keyboardFrame;
  bool m_keyboardShowing = false;
};
