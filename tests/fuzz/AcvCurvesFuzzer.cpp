#include "media/AcvReader.h"

#include <QByteArray>
#include <cstdint>

// The curve (.acv) reader of the photo looks: the file's bytes to channel tables.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  (void)AcvReader::tables(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
  return 0;
}
