/*
 * Computes the CRC-32 checksum with a lookup table built at compile time, one entry per byte
 * value, starting from all ones and inverting at the end.
 */
#include "Checksum.h"

#include <QByteArray>
#include <array>

namespace {
constexpr std::array<quint32, 256> crcTable() {
  std::array<quint32, 256> table{};
  for (quint32 n = 0; n < 256; ++n) {
    quint32 c = n;
    for (int k = 0; k < 8; ++k)
      c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
} // namespace

quint32 crc32(const QByteArray &bytes) {
  static constexpr std::array<quint32, 256> table = crcTable();
  quint32 c = 0xFFFFFFFFu;
  for (const char byte : bytes)
    c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}
