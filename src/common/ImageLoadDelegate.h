#pragma once

class QImage;
class QString;

// What waits for a remote picture. The cache manager calls imageDidLoad on the main thread, once
// per registration: with the picture, or with a null image when the address gave none.
// usingCache is true when the picture came from a cache at the time of asking.
class ImageLoadDelegate {
public:
  virtual ~ImageLoadDelegate() = default;
  virtual void imageDidLoad(const QImage &image, const QString &url, bool usingCache) = 0;
};
