/*
 * isReachable asks a test probe first when one is set, then the system's network information; only
 * Online, Unknown or no backend count as reachable.
 */
#include "Reachability.h"

#include <QNetworkInformation>

namespace {
Reachability::Probe &probe() {
  // A function-local static, so the probe exists before any test sets it.
  static Reachability::Probe replaced;
  return replaced;
}
} // namespace

Reachability::Reachability() {
  QNetworkInformation::loadDefaultBackend();
}

bool Reachability::isReachable() const {
  if (probe())
    return probe()();
  const QNetworkInformation *information = QNetworkInformation::instance();
  if (!information)
    return true;
  switch (information->reachability()) {
  case QNetworkInformation::Reachability::Disconnected:
  case QNetworkInformation::Reachability::Local:
  case QNetworkInformation::Reachability::Site:
    return false;
  case QNetworkInformation::Reachability::Online:
  case QNetworkInformation::Reachability::Unknown:
    break;
  }
  return true;
}

void Reachability::setProbe(Probe replacement) {
  probe() = std::move(replacement);
}
