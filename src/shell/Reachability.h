#pragma once

#include <functional>
#include <utility>

// The internet reachability monitor kept by the application for screens that
// ask before going online. It answers from the system's network information
// when a backend is available, and reports reachable when none is (so a
// machine without one is never cut off). No change notifier is started.
// Tests replace the answer with setProbe; an empty probe restores the
// system's. Main thread.
class Reachability {
public:
  using Probe = std::function<bool()>;

  Reachability();
  bool isReachable() const;

  static void setProbe(Probe probe);
};
