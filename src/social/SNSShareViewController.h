#pragma once

#include "HttpCall.h"

#include <QGraphicsObject>
#include <QImage>
#include <QPointer>

#include <functional>

class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsTextItem;
class QNButton;

// The composer panel (394 by 350 points) laid over the whole scene on a black
// mask at 0.3: the title, the editable text (a box 220 points high, 100 with a
// picture, which then sits below it; the text scrolls inside), the picture,
// the remaining count of 140 characters (red below zero), OK and cancel. OK
// runs confirm(); cancel dismisses. The panel owns its mask and deletes itself
// once dismissed. sendRequest() waits for the network's client to have read
// its stored login, signs in when needed ("Login Failed" when that fails) and
// then sends; a network's composer says how. Main thread.
class SNSShareViewController : public QGraphicsObject {
  Q_OBJECT
public:
  static constexpr int kMaxLength = 140;

  SNSShareViewController(const QString &text, const QImage &image, const QString &title);
  ~SNSShareViewController() override;

  void show(QGraphicsScene *scene);
  void dismissAnimated(bool animated);
  virtual void confirm();
  void cancel() { dismissAnimated(true); }

  QString contentText() const { return m_contentText; }
  void setContentText(const QString &text);
  QImage shareImage() const { return m_shareImage; }
  void setShareImage(const QImage &image);
  int remainingCount() const { return kMaxLength - int(m_contentText.size()); }

  QGraphicsTextItem *textView() const { return m_textView; }
  // The text box's visible rectangle in the panel.
  QRectF textViewFrame() const;
  QNButton *okButton() const { return m_ok; }
  QNButton *cancelButton() const { return m_cancel; }

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  void sendRequest();
  virtual bool isClientRestored() const = 0;
  virtual void whenClientRestored(std::function<void()> then) = 0;
  virtual bool isClientLoggedIn() const = 0;
  virtual void logIn(std::function<void(bool loggedIn)> done) = 0;
  virtual void send() = 0;
  // Runs call on a worker behind the waiting alert "Sending", then, while the
  // panel lives, hands its answer to done on the main thread.
  void sendInBackground(std::function<HttpCall::Answer()> call,
                        std::function<void(const HttpCall::Answer &)> done);
  // A sent share: "Send Succeed", the usage event "share" with via, and the
  // panel goes. Otherwise the failure text (already localised) and the panel
  // stays for another try.
  void sendFinished(bool sent, const QString &via, const QString &failure);
  // A short notice titled "TIP" with the localised text of key.
  static void notice(const QString &key);

private:
  void textViewDidChange();
  void scrollToCursor();

  QString m_title;
  QString m_contentText;
  QImage m_shareImage;
  QGraphicsRectItem *m_textFrame;
  QGraphicsTextItem *m_textView;
  QNButton *m_ok;
  QNButton *m_cancel;
  QPointer<QGraphicsObject> m_mask;
  bool m_dismissing = false;
};
