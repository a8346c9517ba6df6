#include "FuzzSupport.h"

#include "common/PropertyList.h"
#include "store/StyledText.h"

#include <cstdlib>

// The styled-text file reader of text boxes: what it read must write and read
// back to the same runs, unless a text holds characters XML cannot (those are
// left out on writing).
namespace {
bool xmlCanHold(const QString &text) {
  if (!text.isValidUtf16())
    return false;
  for (const char32_t c : text.toUcs4()) {
    const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    if (!allowed)
      return false;
  }
  return true;
}

bool writable(const StyledText &styled) {
  for (const StyledText::Run &run : styled.runs) {
    if (!xmlCanHold(run.text) || !xmlCanHold(run.fontName))
      return false;
  }
  return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const StyledText styled = StyledText::read(fuzzInputFile(data, size));
  (void)styled.plainText();
  if (!writable(styled))
    return 0;
  const QByteArray xml = PropertyList::toXml(styled.toPropertyList());
  if (StyledText::fromPropertyList(PropertyList::fromData(xml)) != styled) {
    fprintf(stderr, "written styled text reads back differently:\n%s\n", xml.constData());
    abort();
  }
  return 0;
}
