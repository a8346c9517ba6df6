#pragma once

#include "SNSShareViewController.h"

class QNFacebookEngine;

// The Facebook composer, titled "Facebook Share": no length limit. OK makes
// the client (first time), signs in through the login dialog in the browser
// when needed, then posts (the picture as PNG, encoded on the worker); "Send
// Failed" leaves the panel open. Main thread.
class FBShareViewController : public SNSShareViewController {
  Q_OBJECT
public:
  FBShareViewController(const QString &text, const QImage &image);
  ~FBShareViewController() override;

  void confirm() override;
  QNFacebookEngine *fbEngine() const { return m_engine; }

protected:
  bool isClientRestored() const override;
  void whenClientRestored(std::function<void()> then) override;
  bool isClientLoggedIn() const override;
  void logIn(std::function<void(bool loggedIn)> done) override;
  void send() override;

private:
  QNFacebookEngine *m_engine = nullptr;
};
