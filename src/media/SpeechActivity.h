#pragma once

#include <QtGlobal>
#include <span>

// Listens to one dictation's sound, 16 kHz mono, in tenths of a second: how
// loud it is now, for a level meter, and whether the speaker has stopped, that
// is, speech was heard and a stretch of quiet followed it. Everything is
// counted in samples, never on a clock. Speech is sound well above the noise
// floor, the quietest tenth heard so far rising slowly, so a steady hum or
// hiss is never taken for speech.
class SpeechActivity {
public:
  static constexpr int kRate = 16000;
  static constexpr int kWindow = kRate / 10;
  // The quiet after speech that ends a dictation, and the longest dictation.
  static constexpr int kQuietWindows = 15;
  static constexpr int kLongestWindows = 600;

  void reset() { *this = {}; }
  void feed(std::span<const qint16> samples);

  // 0 for silence to 1 for loud speech, falling gently after a loud moment.
  qreal level() const { return m_level; }
  bool heardSpeech() const { return m_heard; }
  // Quiet long enough after speech, or the dictation is as long as allowed.
  bool speakerStopped() const;

private:
  void endWindow();

  double m_sum = 0;      // of squares in the window being filled
  int m_filled = 0;      // its samples
  int m_windows = 0;     // complete windows so far
  int m_measured = 0;    // of them, windows with sound
  double m_floor = 0;    // dB below full scale of the noise floor
  double m_peak = -1000; // dB of the loudest window
  int m_quietRun = 0;    // windows near the floor since the last loud one
  qreal m_level = 0;
  bool m_heard = false;
};
