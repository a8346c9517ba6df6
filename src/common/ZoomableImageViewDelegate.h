#pragma once

class ZoomableImageView;

// What a zoomable picture tells its owner about single taps.
class ZoomableImageViewDelegate {
public:
  virtual ~ZoomableImageViewDelegate() = default;
  // A single tap that no second tap followed; inImage tells whether it fell on the picture.
  virtual void imageZoomableViewSingleTappedInImage(ZoomableImageView *view, bool inImage) = 0;
};
