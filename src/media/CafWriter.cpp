#include "CafWriter.h"

#include <QtEndian>
#include <cstring>

namespace {
template <typename T> void appendBigEndian(QByteArray &out, T value) {
  char bytes[sizeof(T)];
  qToBigEndian(value, bytes);
  out.append(bytes, sizeof(T));
}

void appendChunk(QByteArray &out, const char (&type)[5], const QByteArray &body) {
  out.append(type, 4);
  appendBigEndian<qint64>(out, body.size());
  out.append(body);
}

// Seven bits a byte, most significant first; every byte but the last has its
// top bit set. The packet table and the MPEG-4 descriptors both count this way.
void appendVariableLength(QByteArray &out, quint64 value) {
  char bytes[10];
  int count = 0;
  do {
    bytes[count++] = char(value & 0x7f);
    value >>= 7;
  } while (value != 0);
  while (count > 1)
    out.append(char(bytes[--count] | 0x80));
  out.append(bytes[0]);
}

QByteArray descriptor(quint8 tag, const QByteArray &body) {
  QByteArray out(1, char(tag));
  appendVariableLength(out, quint64(body.size()));
  return out + body;
}

QByteArray descriptionChunk(const CafAacStream &stream) {
  QByteArray body;
  quint64 rateBits;
  std::memcpy(&rateBits, &stream.sampleRate, sizeof rateBits);
  appendBigEndian<quint64>(body, rateBits);
  body.append("aac ", 4);
  appendBigEndian<quint32>(body, 2); // MPEG-4 object type: AAC low complexity
  appendBigEndian<quint32>(body, 0); // packets vary in size
  appendBigEndian<quint32>(body, quint32(stream.framesPerPacket));
  appendBigEndian<quint32>(body, quint32(stream.channels));
  appendBigEndian<quint32>(body, 0); // compressed: no bits per channel
  return body;
}

// The cookie of 'aac ' is the body of an MPEG-4 'esds' box: version and flags,
// then the elementary stream descriptor around the decoder configuration.
QByteArray magicCookie(const CafAacStream &stream) {
  qint64 bytes = 0;
  int largest = 0;
  for (const QByteArray &packet : stream.packets) {
    bytes += packet.size();
    largest = qMax(largest, int(packet.size()));
  }
  const double seconds = stream.packets.size() * double(stream.framesPerPacket) / stream.sampleRate;
  const auto averageBitRate = quint32(seconds > 0 ? bytes * 8 / seconds : 0);

  QByteArray config;
  config.append(char(0x40)); // object type: MPEG-4 audio
  config.append(char(0x15)); // stream type: audio, upstream flag clear, reserved bit set
  config.append(char(largest >> 16)).append(char(largest >> 8)).append(char(largest));
  appendBigEndian<quint32>(config, averageBitRate); // maximum: no better bound is known
  appendBigEndian<quint32>(config, averageBitRate);
  config.append(descriptor(0x05, stream.audioSpecificConfig));

  QByteArray elementaryStream;
  appendBigEndian<quint16>(elementaryStream, 0); // stream identifier
  elementaryStream.append(char(0));              // no dependency, address or priority
  elementaryStream.append(descriptor(0x04, config));
  elementaryStream.append(descriptor(0x06, QByteArray(1, char(0x02)))); // predefined: MP4

  QByteArray cookie(4, char(0)); // version and flags
  return cookie + descriptor(0x03, elementaryStream);
}

QByteArray packetTable(const CafAacStream &stream) {
  QByteArray body;
  const qint64 frames = qint64(stream.packets.size()) * stream.framesPerPacket;
  appendBigEndian<qint64>(body, stream.packets.size());
  appendBigEndian<qint64>(body, stream.validFrames);
  // A take stopped before the encoder gave a packet primes nothing.
  const qint64 priming = qMin<qint64>(stream.primingFrames, frames - stream.validFrames);
  appendBigEndian<qint32>(body, qint32(priming));
  appendBigEndian<qint32>(body, qint32(frames - priming - stream.validFrames));
  for (const QByteArray &packet : stream.packets)
    appendVariableLength(body, quint64(packet.size()));
  return body;
}

QByteArray audioData(const CafAacStream &stream) {
  QByteArray body;
  appendBigEndian<quint32>(body, 0); // edit count
  for (const QByteArray &packet : stream.packets)
    body.append(packet);
  return body;
}
} // namespace

QByteArray CafWriter::aacFile(const CafAacStream &stream) {
  QByteArray file("caff", 4);
  appendBigEndian<quint16>(file, 1); // file version
  appendBigEndian<quint16>(file, 0); // flags
  appendChunk(file, "desc", descriptionChunk(stream));
  appendChunk(file, "kuki", magicCookie(stream));
  appendChunk(file, "pakt", packetTable(stream));
  appendChunk(file, "data", audioData(stream));
  return file;
}
