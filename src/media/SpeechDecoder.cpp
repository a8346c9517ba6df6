#include "SpeechDecoder.h"

#include "common/DiagnosticLog.h"

#include <QDir>
#include <QFileInfo>
#include <mutex>
#include <pocketsphinx.h>
#include <sphinxbase/cmn.h>
#include <sphinxbase/err.h>
#include <sphinxbase/feat.h>
#include <vector>

namespace {
// The files Debian's en-us model installs in its folder.
const char *const acousticModel = "en-us";
const char *const dictionary = "cmudict-en-us.dict";
const char *const languageModel = "en-us.lm.bin";

// Frames count as speech only this far above the noise floor the front end
// tracks: the library's default hears words in steady hiss, while read speech
// at a tenth of its level still passes.
const char *const speechThreshold = "3.5";

// The library writes its progress to stderr from every call; the app keeps
// only its own log lines.
void silenceLibraryLog() {
  static std::once_flag once;
  std::call_once(once, [] { err_set_logfp(nullptr); });
}

// The path of one model file, or an empty string with a log line when it is missing.
QString modelPath(const QDir &folder, const char *name) {
  const QString path = folder.filePath(QString::fromLatin1(name));
  if (QFileInfo::exists(path))
    return path;
  QUILL_LOG_ERROR("speech model", QStringLiteral("file"), 0, path);
  return {};
}
} // namespace

struct SpeechDecoder::Engine {
  ps_decoder_t *decoder = nullptr;
  // The model's starting cepstral mean, before any utterance moved it.
  std::vector<mfcc_t> initialMean;
  ~Engine() {
    if (decoder)
      ps_free(decoder);
  }
};

SpeechDecoder::SpeechDecoder(const RecognizerSettings &settings) : m_engine(new Engine) {
  silenceLibraryLog();
  if (settings.engine != QLatin1String(RecognizerSettings::freeDictation)) {
    QUILL_LOG_ERROR("speech engine", QStringLiteral("settings"), 0, settings.engine);
    return;
  }
  const QDir folder(settings.modelFolder);
  const QString hmm = modelPath(folder, acousticModel);
  const QString dict = hmm.isEmpty() ? QString() : modelPath(folder, dictionary);
  const QString lm = dict.isEmpty() ? QString() : modelPath(folder, languageModel);
  if (lm.isEmpty())
    return;
  const QByteArray rate = QByteArray::number(settings.sampleRate);
  cmd_ln_t *config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", qPrintable(hmm), "-dict",
                                 qPrintable(dict), "-lm", qPrintable(lm), "-samprate",
                                 rate.constData(), "-vad_threshold", speechThreshold, nullptr);
  if (config)
    m_engine->decoder = ps_init(config);
  cmd_ln_free_r(config);
  if (!m_engine->decoder) {
    QUILL_LOG_ERROR("speech model", QStringLiteral("pocketsphinx"), 0, settings.modelFolder);
    return;
  }
  cmn_t *mean = ps_get_feat(m_engine->decoder)->cmn_struct;
  m_engine->initialMean.resize(size_t(mean->veclen));
  cmn_live_get(mean, m_engine->initialMean.data());
}

SpeechDecoder::~SpeechDecoder() = default;

bool SpeechDecoder::isLoaded() const {
  return m_engine->decoder != nullptr;
}

void SpeechDecoder::begin() {
  if (!isLoaded())
    return;
  if (m_inUtterance)
    ps_end_utt(m_engine->decoder);
  // Each utterance starts from the model's noise floor and cepstral mean, so
  // its text does not depend on what was dictated before.
  ps_start_stream(m_engine->decoder);
  cmn_live_set(ps_get_feat(m_engine->decoder)->cmn_struct, m_engine->initialMean.data());
  m_inUtterance = ps_start_utt(m_engine->decoder) == 0;
}

void SpeechDecoder::feed(std::span<const qint16> samples) {
  if (m_inUtterance && !samples.empty())
    ps_process_raw(m_engine->decoder, samples.data(), samples.size(), FALSE, FALSE);
}

QString SpeechDecoder::end() {
  if (!m_inUtterance)
    return {};
  m_inUtterance = false;
  ps_end_utt(m_engine->decoder);
  const char *hypothesis = ps_get_hyp(m_engine->decoder, nullptr);
  return hypothesis ? QString::fromUtf8(hypothesis).simplified() : QString();
}

QString SpeechDecoder::recognize(std::span<const qint16> samples) {
  begin();
  feed(samples);
  return end();
}
