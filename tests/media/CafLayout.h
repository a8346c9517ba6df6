#pragma once

#include <QByteArray>
#include <QList>
#include <QtEndian>

// Reads back the packet table of a CAF file, independently of the writer:
// how many packets, which decoded frames are priming, sound and padding, and
// each packet's size.
struct CafPacketTable {
  qint64 packets = -1, validFrames = -1;
  qint32 primingFrames = -1, remainderFrames = -1;
  QList<qint64> sizes;
};

inline CafPacketTable cafPacketTable(const QByteArray &caf) {
  CafPacketTable table;
  for (qsizetype at = 8; at + 12 <= caf.size();) {
    const qint64 size = qFromBigEndian<qint64>(caf.constData() + at + 4);
    if (caf.mid(at, 4) == "pakt" && at + 12 + size <= caf.size()) {
      const char *body = caf.constData() + at + 12;
      table.packets = qFromBigEndian<qint64>(body);
      table.validFrames = qFromBigEndian<qint64>(body + 8);
      table.primingFrames = qFromBigEndian<qint32>(body + 16);
      table.remainderFrames = qFromBigEndian<qint32>(body + 20);
      qint64 value = 0;
      for (qint64 i = 24; i < size; ++i) {
        const auto byte = quint8(body[i]);
        value = (value << 7) | (byte & 0x7f);
        if (!(byte & 0x80)) {
          table.sizes.append(value);
          value = 0;
        }
      }
      break;
    }
    at += 12 + size;
  }
  return table;
}
