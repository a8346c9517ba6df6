#pragma once

#include <QGraphicsObject>

class QNActivityIndicator;
class QNButton;

// The dictation dialog: a dark panel that says it is listening, with a
// microphone, a level meter of the sound heard, and buttons to finish (Done)
// and to cancel. Once finished it says it is recognising, with a spinner in
// place of the meter, until its owner takes it away. It only shows; its owner
// does the listening.
class ListeningDialog : public QGraphicsObject {
  Q_OBJECT
public:
  static constexpr QSizeF kSize{314, 250};
  static constexpr int kMeterBars = 15;

  explicit ListeningDialog(QGraphicsItem *parent = nullptr);

  // Back to listening, with a silent meter.
  void reset();
  // 0 to 1.
  void setLevel(qreal level);
  qreal level() const { return m_level; }
  // The bars of the meter that are lit.
  int litBars() const;
  void setRecognizing();
  bool isRecognizing() const { return m_recognizing; }

  QNButton *doneButton() const { return m_done; }
  QNButton *cancelButton() const { return m_cancel; }
  QNActivityIndicator *indicator() const { return m_indicator; }

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
  void doneClicked();
  void cancelClicked();

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
  QNButton *m_done;
  QNButton *m_cancel;
  QNActivityIndicator *m_indicator;
  QImage m_microphone;
  qreal m_level = 0;
  bool m_recognizing = false;
};
