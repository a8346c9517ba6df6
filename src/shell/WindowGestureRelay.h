#pragma once

#include "common/TapCounter.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariantMap>

class QEvent;
class QVariantAnimation;

inline const QString kQNWindowDoubleTapNotification =
    QStringLiteral("kQNWindowDoubleTapNotification");
inline const QString kQNWindowLongPressedNotification =
    QStringLiteral("kQNWindowLongPressedNotification");
// The userInfo of both: the window (QObject *), where the finger is in the window's points
// (QPointF) and the touch (QEventPoint).
inline const QString kQNWindowKey = QStringLiteral("kQNWindw");
inline const QString kQNWindowTapLocationKey = QStringLiteral("kQNWindowTapLocation");
inline const QString kQNWindowTouchKey = QStringLiteral("kTouch");

// Relays two gestures of one finger seen anywhere in a window's scene as notifications posted
// with the window as object: the second tap of a double tap (kQNWindowDoubleTapNotification,
// once, as the finger comes down again) and a finger held still for kHoldMs
// (kQNWindowLongPressedNotification). Each relay is off until switched on. It is shown every
// event after the scene has delivered it and takes none. A touch that no item took comes back
// as the mouse; such a mouse event is not counted a second time.
//
// Main thread only; the hold is timed on the animation clock.
class WindowGestureRelay : public QObject {
  Q_OBJECT
public:
  static constexpr int kHoldMs = 500;

  explicit WindowGestureRelay(QObject *window);

  bool doubleTapEnabled() const { return m_doubleTapEnable; }
  void setDoubleTapEnabled(bool enabled) { m_doubleTapEnable = enabled; }
  bool longPressEnabled() const { return m_longPressEnable; }
  // Switching off also drops a hold being timed.
  void setLongPressEnabled(bool enabled);
  bool isHoldPending() const;

  // An event the window's scene has just delivered.
  void eventDelivered(QEvent *event);

private:
  enum class Phase { Began, Moved, Ended };
  void fingerEvent(Phase phase, int tapCount, const QPointF &at, const QVariantMap &info);
  void startHold(const QVariantMap &info);
  void cancelHold();
  void tapAndHoldAction(const QVariantMap &info);

  QObject *m_window;
  bool m_doubleTapEnable = false;
  bool m_longPressEnable = false;
  QPointer<QVariantAnimation> m_contextualMenuTimer;
  TapCounter m_taps;
  int m_tapCount = 0;
  QPointF m_holdAt;
  bool m_touchActive = false;
  quint64 m_lastTouchTime = 0;
};
