#include "media/SpeechActivity.h"

#include <algorithm>
#include <cmath>

namespace {
// Speech stands this far above the floor and above an absolute level, so a
// silent room with a sensitive microphone hears no words.
constexpr double kSpeechAboveFloor = 15;
constexpr double kQuietAboveFloor = 10;
constexpr double kSpeechAtLeast = -55;
// The floor rises a tenth of a decibel a window (1 dB a second), so it finds a
// noisier room after a silent start without catching up with a speaker.
constexpr double kFloorRise = 0.1;
// The meter shows -60 dB to -10 dB below full scale.
constexpr double kMeterBottom = -60, kMeterTop = -10;
constexpr qreal kMeterFall = 0.75;
constexpr double kDigitalSilence = 2;
} // namespace

void SpeechActivity::feed(std::span<const qint16> samples) {
  for (const qint16 sample : samples) {
    m_sum += double(sample) * sample;
    if (++m_filled == kWindow)
      endWindow();
  }
}

void SpeechActivity::endWindow() {
  const double rms = std::sqrt(m_sum / kWindow);
  m_sum = 0;
  m_filled = 0;
  ++m_windows;
  // Digital silence (an input that has just opened, a muted one) says nothing
  // about the room: it is quiet, but it sets no floor.
  if (rms < kDigitalSilence) {
    m_quietRun = m_heard ? m_quietRun + 1 : 0;
    m_level *= kMeterFall;
    return;
  }
  const double db = 20 * std::log10(rms / 32768);
  m_floor = m_measured++ == 0 ? db : std::min(db, m_floor + kFloorRise);
  m_peak = std::max(m_peak, db);
  // Quiet counts from the first speech on: a start of speech heard before the
  // floor was known is not quiet.
  const bool quiet = db < m_floor + kQuietAboveFloor;
  m_quietRun = m_heard && quiet ? m_quietRun + 1 : 0;
  if (m_peak > m_floor + kSpeechAboveFloor && m_peak > kSpeechAtLeast)
    m_heard = true;
  const qreal shown = qreal(std::clamp((db - kMeterBottom) / (kMeterTop - kMeterBottom), 0.0, 1.0));
  m_level = std::max(shown, m_level * kMeterFall);
}

bool SpeechActivity::speakerStopped() const {
  return (m_heard && m_quietRun >= kQuietWindows) || m_windows >= kLongestWindows;
}
