#pragma once

#include <functional>

// Whether the sync may use the network now: over Wi-Fi or a wired network,
// never over a mobile or metered one. The seam is medium(): the platform's
// answer by default, set by tests.
class NetworkPolicy {
public:
  enum class Medium { Unknown, WiFi, Ethernet, Mobile, Metered, Offline };

  NetworkPolicy();
  explicit NetworkPolicy(std::function<Medium()> medium);

  // Unknown (no network information backend, as on many servers and in CI)
  // counts as allowed: a desktop without one is almost always wired, and the
  // only cost of a wrong guess is traffic the user chose to sync anyway.
  bool allowsSync() const;

  // QNetworkInformation's transport medium, metered state and reachability.
  static Medium platformMedium();

private:
  std::function<Medium()> medium;
};
