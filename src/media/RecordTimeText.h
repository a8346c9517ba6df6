#pragma once

#include <QString>

// The recording panel's time label. Times are truncated to whole seconds.
namespace RecordTimeText {
// While recording: the take's length so far, "mm:ss".
QString elapsed(double seconds);
// While playing the take: the time still to play plus one second, "-mm:ss",
// so that the label reaches -00:00 only when the take has ended.
QString remaining(double duration, double position);
} // namespace RecordTimeText
