#pragma once

#include "SNSShareViewController.h"

class QNTwitterEngine;

// The Twitter composer, titled "Twitter Share": the text gets " @QuillNote "
// appended. OK refuses a text over 140 characters ("Message Too Long");
// otherwise the client (made on the first OK, with the settings of the
// defaults) signs in first when needed, then the status goes out, the picture
// as JPEG at quality 50 encoded on the worker. The service's error text or
// "Send Failed" leave the panel open. Main thread.
class TwitterShareViewController : public SNSShareViewController {
  Q_OBJECT
public:
  TwitterShareViewController(const QString &text, const QImage &image);
  ~TwitterShareViewController() override;

  void confirm() override;
  QNTwitterEngine *twitterEngine() const { return m_engine; }

protected:
  bool isClientRestored() const override;
  void whenClientRestored(std::function<void()> then) override;
  bool isClientLoggedIn() const override;
  void logIn(std::function<void(bool loggedIn)> done) override;
  void send() override;

private:
  QNTwitterEngine *m_engine = nullptr;
};
