/*
 * Decides whether the sync may use the network from a Medium value. The value is read through a
 * stored function that defaults to platformMedium. platformMedium loads a QNetworkInformation
 * backend once, then checks reachability, the metered flag and the transport medium, in that
 * order.
 */
#include "NetworkPolicy.h"

#include <QNetworkInformation>

NetworkPolicy::NetworkPolicy() : NetworkPolicy(&NetworkPolicy::platformMedium) {}

NetworkPolicy::NetworkPolicy(std::function<Medium()> medium) : medium(std::move(medium)) {}

bool NetworkPolicy::allowsSync() const {
  switch (medium()) {
  case Medium::Unknown:
  case Medium::WiFi:
  case Medium::Ethernet:
    return true;
  case Medium::Mobile:
  case Medium::Metered:
  case Medium::Offline:
    return false;
  }
  // Reached only for a value outside the listed enum cases, which counts as not allowed.
  return false;
}

NetworkPolicy::Medium NetworkPolicy::platformMedium() {
  // A static local, so the backend is loaded on the first call only, and later calls reuse that
  // result.
  static const bool loaded = QNetworkInformation::loadBackendByFeatures(
      QNetworkInformation::Feature::TransportMedium | QNetworkInformation::Feature::Metered |
      QNetworkInformation::Feature::Reachability);
  const QNetworkInformation *information = QNetworkInformation::instance();
  if (!loaded || !information)
    return Medium::Unknown;
  if (information->reachability() == QNetworkInformation::Reachability::Disconnected)
    return Medium::Offline;
  // Metered is checked before the transport, so metered Wi-Fi gives Metered, which refuses the
  // sync.
  if (information->isMetered())
    return Medium::Metered;
  switch (information->transportMedium()) {
  case QNetworkInformation::TransportMedium::WiFi:
    return Medium::WiFi;
  case QNetworkInformation::TransportMedium::Ethernet:
    return Medium::Ethernet;
  case QNetworkInformation::TransportMedium::Cellular:
  case QNetworkInformation::TransportMedium::Bluetooth:
    return Medium::Mobile;
  case QNetworkInformation::TransportMedium::Unknown:
    return Medium::Unknown;
  }
  return Medium::Unknown;
}
