/*
 * Forwards every dictation call to a worker object that lives on a private thread, where the
 * decoder is built and used. Results are queued back to this object. A session counter, raised by
 * start() and cancel(), tags each finish(), so deliver() drops the text of an utterance that was
 * superseded.
 */
#include "SpeechRecognizer.h"

#include "media/SpeechDecoder.h"

#include <memory>

// Lives on the recogniser's thread; its decoder is touched only there.
struct SpeechRecognizer::Worker : QObject {
  std::unique_ptr<SpeechDecoder> decoder;
};

SpeechRecognizer::SpeechRecognizer(const RecognizerSettings &settings, QObject *parent)
    : QObject(parent), m_settings(settings), m_worker(new Worker) {
  m_thread.setObjectName(QStringLiteral("speech"));
  // The worker moves before the thread starts, so every call queued to it runs on the speech
  // thread.
  m_worker->moveToThread(&m_thread);
  m_thread.start();
  // Queued like the later calls, so the slow model load runs on the speech thread ahead of any
  // begin().
  QMetaObject::invokeMethod(m_worker, [worker = m_worker, settings] {
    worker->decoder = std::make_unique<SpeechDecoder>(settings);
  });
}

SpeechRecognizer::~SpeechRecognizer() {
  m_thread.quit();
  // Waiting for the thread keeps the worker alive while it may still be running one of its calls.
  m_thread.wait();
  delete m_worker;
}

void SpeechRecognizer::start() {
  ++m_session;
  QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->decoder->begin(); });
}

void SpeechRecognizer::feed(std::vector<qint16> samples) {
  // The samples move into the queued call, so the worker owns its own copy.
  QMetaObject::invokeMethod(m_worker, [worker = m_worker, samples = std::move(samples)] {
    worker->decoder->feed(samples);
  });
}

void SpeechRecognizer::finish() {
  QMetaObject::invokeMethod(m_worker, [this, worker = m_worker, session = m_session] {
    const QString text = worker->decoder->end();
    const bool loaded = worker->decoder->isLoaded();
    // Queued to this object's thread; the destructor waits for the worker
    // first, so this object outlives the call.
    QMetaObject::invokeMethod(this, [=, this] { deliver(session, text, loaded); });
  });
}

void SpeechRecognizer::cancel() {
  ++m_session;
  // The text is thrown away; the raised session already blocks an earlier finish from delivering.
  QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->decoder->end(); });
}

void SpeechRecognizer::deliver(int session, const QString &text, bool loaded) {
  if (session != m_session)
    return;
  QVariantList results;
  if (!text.isEmpty())
    results.append(QVariantMap{{QString::fromLatin1(resultName), text}});
  Q_EMIT resultReady(results);
  // ModelMissing whenever the decoder could not load.
  Q_EMIT ended(loaded ? NoError : ModelMissing);
}
