#include "common/XMLDataParser.h"

#include <cstdint>

// The markup (XML) data parser: bytes to nested maps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  (void)XMLDataParser(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))).parse();
  return 0;
}
