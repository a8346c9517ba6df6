#pragma once

#include <QObject>
#include <QPointer>
#include <optional>

class QNBookShelfView;
class QVariantAnimation;

// Scrolls a shelf by the finger and glides on after a flick, and scrolls it to
// an offset on request. The flick's speed comes from the input events' own
// timestamps (milliseconds), so a gesture reads the same however fast its
// events are delivered; the glide runs on the animation clock. A finger held
// still for kRecentMs before lifting, or moving slower than kMinSpeed, does
// not glide. Belongs to the shelf it scrolls; main thread.
class ShelfScroller : public QObject {
  Q_OBJECT
public:
  static constexpr qint64 kRecentMs = 100;
  // Points per millisecond.
  static constexpr qreal kMinSpeed = 0.1;
  // A glide goes on for the distance the speed would cover in kGlideReachMs.
  static constexpr int kGlideReachMs = 350;
  static constexpr int kGlideMs = 700;

  explicit ShelfScroller(QNBookShelfView &shelf);

  // A finger came down: any glide or animated scroll stops and the speed is forgotten.
  void begin();
  // The finger moved by dy (down is positive) in an event of that timestamp.
  void pan(qreal dy, quint64 timestamp);
  // The finger lifted in an event of that timestamp: glides when the flick was quick.
  void end(quint64 timestamp);
  void scrollTo(qreal y, bool animated);
  void stop();
  // Points per millisecond the content last moved at, positive downwards in the content.
  qreal velocity() const { return m_velocity; }

private:
  void animateTo(qreal y, int durationMs, const QEasingCurve &curve);

  QNBookShelfView &m_shelf;
  qreal m_velocity = 0;
  std::optional<quint64> m_lastPanTime;
  QPointer<QVariantAnimation> m_animation;
};
