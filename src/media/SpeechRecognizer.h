#pragma once

#include "media/RecognizerSettings.h"

#include <QObject>
#include <QThread>
#include <QVariantList>
#include <vector>

// Dictation on the main thread's side: a recording session starts an
// utterance, feeds its 16 kHz mono pieces as they come and finishes it; the
// recogniser works on its own thread, given only copies of the samples, and
// reports on the main thread. The model loads on that thread as soon as the
// recogniser is made and serves every utterance after.
class SpeechRecognizer : public QObject {
  Q_OBJECT
public:
  // The codes ended() reports.
  enum Error { NoError = 0, ModelMissing = 1 };

  // The key of a result entry holding its recognised text.
  static constexpr const char *resultName = "NAME";

  explicit SpeechRecognizer(const RecognizerSettings &settings = {}, QObject *parent = nullptr);
  ~SpeechRecognizer() override;

  const RecognizerSettings &settings() const { return m_settings; }

  // Starting again drops an utterance that was not finished.
  void start();
  void feed(std::vector<qint16> samples);
  // Ends the utterance: resultReady() then ended() follow.
  void finish();
  // Ends the utterance with no report; a finished one still on its way is dropped.
  void cancel();

Q_SIGNALS:
  // Candidates, best first, each a map whose "NAME" holds the text; empty
  // when nothing was recognised.
  void resultReady(const QVariantList &results);
  void ended(int error);

private:
  struct Worker;
  void deliver(int session, const QString &text, bool loaded);

  RecognizerSettings m_settings;
  QThread m_thread;
  Worker *m_worker;
  int m_session = 0;
};
