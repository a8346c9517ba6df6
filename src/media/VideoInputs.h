#pragma once

#include <functional>

// Whether the machine has a camera: the platform's list of video inputs
// (QMediaDevices) holds one. Screens ask before they offer the camera. Tests
// replace the answer with setProbe; an empty probe restores the platform's.
// Main thread.
class VideoInputs {
public:
  using Probe = std::function<bool()>;

  static bool available();
  static void setProbe(Probe probe);
};
