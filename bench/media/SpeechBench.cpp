#include "ReadSpeech.h"

#include "media/SpeechDecoder.h"

#include <benchmark/benchmark.h>

// Dictation of the LibriVox sentences read aloud, one utterance each, fed in
// 100 ms pieces as a recording session hands them over. The model is loaded
// once, outside the timing, as the recogniser keeps it between dictations.
// real_time_factor is the processor time spent per second of speech (under 0.5 keeps a
// dictation's wait short); word_recall the share of the transcriptions' words
// recognised, in order.

namespace {
constexpr size_t piece = 1600;

void dictation_librivox(benchmark::State &state) {
  const std::vector<ReadSentence> sentences = readSentences();
  SpeechDecoder decoder{RecognizerSettings{}};
  if (sentences.empty() || !decoder.isLoaded()) {
    state.SkipWithError("the recordings or the model are missing");
    return;
  }
  size_t samples = 0;
  int words = 0;
  for (const auto &sentence : sentences) {
    samples += sentence.samples.size();
    words += wordCount(sentence.transcription);
  }
  int recognized = 0;
  for (auto _ : state) {
    recognized = 0;
    for (const auto &sentence : sentences) {
      decoder.begin();
      for (size_t at = 0; at < sentence.samples.size(); at += piece)
        decoder.feed(
            std::span(sentence.samples).subspan(at, std::min(piece, sentence.samples.size() - at)));
      recognized += wordsRecognized(sentence.transcription, decoder.end());
    }
  }
  const double seconds = double(samples) / RecognizerSettings{}.sampleRate;
  // Processor seconds of one core per second of speech: the inverse of the
  // rate at which speech goes through.
  state.counters["real_time_factor"] = benchmark::Counter(
      seconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["word_recall"] = double(recognized) / words;
  state.counters["speech_seconds"] = seconds;
}
BENCHMARK(dictation_librivox)->Name("dictation/librivox")->Unit(benchmark::kSecond);
} // namespace
