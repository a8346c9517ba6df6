/*
 * Answers from a probe kept in a function-local static; with none set, the platform's list of
 * video inputs decides.
 */
#include "VideoInputs.h"

#include <QCameraDevice>
#include <QMediaDevices>

namespace {
VideoInputs::Probe &probe() {
  static VideoInputs::Probe replaced;
  return replaced;
}
} // namespace

bool VideoInputs::available() {
  if (probe())
    return probe()();
  return !QMediaDevices::videoInputs().isEmpty();
}

void VideoInputs::setProbe(Probe replacement) {
  probe() = std::move(replacement);
}
