#pragma once

#include <QString>

// How the dictation recogniser is set up, given once when it is made. "sms"
// is free dictation: the whole vocabulary under a language model, with no
// grammar. The model folder holds the acoustic model ("en-us"), the
// pronouncing dictionary and the language model as Debian's pocketsphinx-en-us
// installs them; nothing is sent anywhere.
struct RecognizerSettings {
  static constexpr const char *freeDictation = "sms";

  QString engine = QString::fromLatin1(freeDictation);
  int sampleRate = 16000;
  QString modelFolder = QStringLiteral("/usr/share/pocketsphinx/model/en-us");
};
