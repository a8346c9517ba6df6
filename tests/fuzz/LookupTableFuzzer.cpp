#include "media/LookupTable.h"

#include <array>
#include <cstdint>

// The lookup-picture reader of the photo looks: a picture file's bytes to a
// table, which then maps a row of every grey.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const auto table =
      LookupTable::fromImageData(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
  if (!table)
    return 0;
  std::array<QRgb, 256> row;
  for (int i = 0; i < 256; ++i)
    row[size_t(i)] = qRgb(i, i, i);
  table->mapRow(row.data(), row.data(), int(row.size()));
  return 0;
}
