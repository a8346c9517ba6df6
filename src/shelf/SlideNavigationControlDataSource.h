#pragma once

#include <QImage>

class SlideNavigationControl;

// What the page strip asks of its owner: the pages and the picture of one.
class SlideNavigationControlDataSource {
public:
  virtual ~SlideNavigationControlDataSource() = default;

  virtual int navigationControlGetPageCount(SlideNavigationControl *control) = 0;
  virtual int navigationControlGetCurrentIndex(SlideNavigationControl *control) = 0;
  // The page's thumbnail for the bubble; null keeps the bubble's last picture.
  virtual QImage navigationControlThumbForIndex(SlideNavigationControl *control, int index) = 0;
};
