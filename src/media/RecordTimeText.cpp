/*
 * Formats the recording panel's times as mm:ss, showing negative values as 00:00.
 */
#include "media/RecordTimeText.h"

#include <algorithm>

namespace {
QString minutesAndSeconds(double seconds) {
  const int whole = int(std::max(seconds, 0.0));
  return QString::asprintf("%02d:%02d", whole / 60, whole % 60);
}
} // namespace

QString RecordTimeText::elapsed(double seconds) {
  return minutesAndSeconds(seconds);
}

QString RecordTimeText::remaining(double duration, double position) {
  // For example, duration 10.4 and position 3.2 give 8.2, shown as -00:08.
  return QLatin1Char('-') + minutesAndSeconds(duration - position + 1);
}
