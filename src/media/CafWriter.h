#pragma once

#include <QByteArray>
#include <QList>

// An AAC stream as the CAF container stores it: the packets as the encoder
// made them, the decoder configuration, and how many of the decoded frames are
// real audio (the encoder's priming frames come first, padding last).
struct CafAacStream {
  double sampleRate = 0;
  int channels = 0;
  int framesPerPacket = 1024;
  QByteArray audioSpecificConfig;
  QList<QByteArray> packets;
  qint64 validFrames = 0;
  int primingFrames = 0;
};

// Lays out a Core Audio Format file for AAC ('aac '): the 'caff' header, then
// the 'desc', 'kuki', 'pakt' and 'data' chunks. All numbers are big-endian.
class CafWriter {
public:
  static QByteArray aacFile(const CafAacStream &stream);
};
