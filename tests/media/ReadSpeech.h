#pragma once

#include "media/AudioDecoder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <vector>

// Sentences read aloud from a novel (LibriVox recordings, 16 kHz mono) with
// their transcriptions, as Debian's pocketsphinx-testdata installs them.
struct ReadSentence {
  QString name;
  QString transcription;
  std::vector<qint16> samples;
};

inline constexpr const char *readSpeechFolder = "/usr/share/pocketsphinx/test/data/librivox";

// Every sentence of the transcription file with its recording, or nothing
// when a file is missing or holds no sound: the test data is a declared
// dependency of the build.
inline std::vector<ReadSentence> readSentences() {
  const QDir folder(QString::fromLatin1(readSpeechFolder));
  QFile file(folder.filePath(QStringLiteral("transcription")));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return {};
  // "<s> words </s> (name)"
  static const QRegularExpression line(QStringLiteral(R"(^<s>(.*)</s>\s*\((\S+)\)\s*$)"));
  std::vector<ReadSentence> sentences;
  for (const QString &text : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
    const auto match = line.match(text);
    if (!match.hasMatch())
      return {};
    ReadSentence sentence{match.captured(2), match.captured(1).simplified(), {}};
    sentence.samples = AudioDecoder::decodeInt16(
        folder.filePath(sentence.name + QStringLiteral(".wav")), 16000, 1);
    if (sentence.samples.empty())
      return {};
    sentences.push_back(std::move(sentence));
  }
  return sentences;
}

// How many words of the reference the hypothesis holds in order: the length
// of the longest common subsequence of their words, so a word counts once and
// only where it fits.
inline int wordsRecognized(const QString &reference, const QString &hypothesis) {
  const QStringList want = reference.toLower().split(u' ', Qt::SkipEmptyParts);
  const QStringList got = hypothesis.toLower().split(u' ', Qt::SkipEmptyParts);
  std::vector<int> row(size_t(got.size()) + 1, 0);
  for (const QString &word : want) {
    int diagonal = 0;
    for (qsizetype j = 0; j < got.size(); ++j) {
      const int above = row[size_t(j) + 1];
      row[size_t(j) + 1] = word == got[j] ? diagonal + 1 : std::max(above, row[size_t(j)]);
      diagonal = above;
    }
  }
  return row.back();
}

inline int wordCount(const QString &text) {
  return int(text.split(u' ', Qt::SkipEmptyParts).size());
}
