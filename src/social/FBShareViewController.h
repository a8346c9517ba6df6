#pragma once

#include "SNSShareViewController.h"

class QNFacebookEngine;

// The Facebook composer, titled "Facebook Share": no length limit. OK makes
// the client (first time), signs in through the login dialog in the browser
// when needed ("Login Failed" when that fails), then posts behind "Sending"
// (the picture as PNG, encoded on the worker). "Send Succeed" dismisses the
// panel; "Send Failed" leaves it open. Main thread.
class FBShareViewController : public SNSShareViewController {
  Q_OBJECT
public:
  FBShareViewController(const QString &text, const QImage &image);
  ~FBShareViewController() override;

  void confirm() override;
  QNFacebookEngine *fbEngine() const { return m_engine; }

protected:
  void sendRequest() override;

private:
  void send();

  QNFacebookEngine *m_engine = nullptr;
};
