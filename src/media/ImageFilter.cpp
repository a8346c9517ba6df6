/*
 * Default answers for filters that can neither write into their input nor take row filters on the
 * way in.
 */
#include "ImageFilter.h"

#include <QImage>

bool ImageFilter::filterInPlace(QImage &) const {
  return false;
}

QImage ImageFilter::applyAfter(const std::vector<const RowFilter *> &, const QImage &) const {
  return {};
}
