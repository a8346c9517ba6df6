#pragma once

#include <QImage>

class CoverCustomizeView;

// The owner of a framing view: told of the composed cover or of a cancel.
class CoverCustomizeViewDelegate {
public:
  virtual void coverCustomizeView(CoverCustomizeView *view, const QImage &finishWithImage) = 0;
  virtual void coverCustomizeViewCanceled(CoverCustomizeView *view) = 0;

protected:
  ~CoverCustomizeViewDelegate() = default;
};
