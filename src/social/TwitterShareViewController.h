#pragma once

#include "SNSShareViewController.h"

class QNTwitterEngine;

// The Twitter composer, titled "Twitter Share": the text gets " @QuillNote "
// appended. OK refuses a text over 140 characters ("Message Too Long");
// otherwise the client (made on the first OK, with the settings of the
// defaults) signs in first when needed ("Login Failed" when that fails), then
// the status goes out behind "Sending", the picture as JPEG at quality 50
// encoded on the worker. "Send Succeed" dismisses the panel; the service's
// error text or "Send Failed" leave it open. Main thread.
class TwitterShareViewController : public SNSShareViewController {
  Q_OBJECT
public:
  TwitterShareViewController(const QString &text, const QImage &image);
  ~TwitterShareViewController() override;

  void confirm() override;
  QNTwitterEngine *twitterEngine() const { return m_engine; }

protected:
  void sendRequest() override;

private:
  void send();

  QNTwitterEngine *m_engine = nullptr;
};
