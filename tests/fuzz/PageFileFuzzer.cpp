#include "FuzzSupport.h"

#include "store/EmojiWidgetData.h"
#include "store/NotePage.h"
#include "store/PhotoWidgetData.h"
#include "store/TextWidgetData.h"
#include "store/WidgetData.h"

#include <cstdlib>

// The page file reader with its widget records: every record read is asked
// for what the editor asks it, and the page file written from what was read
// must read back to the same record texts.
namespace {
void askRecord(const WidgetData &record) {
  (void)record.frame();
  (void)record.dictionaryData();
  (void)record.resourceFileNames();
  (void)record.description();
  if (const auto *text = dynamic_cast<const TextWidgetData *>(&record)) {
    (void)text->textColor();
    (void)text->font();
    (void)text->styledTextFileName();
  } else if (const auto *photo = dynamic_cast<const PhotoWidgetData *>(&record)) {
    (void)photo->rotate();
  } else if (const auto *emoji = dynamic_cast<const EmojiWidgetData *>(&record)) {
    (void)emoji->emojiIndex();
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  NotePage page(nullptr);
  page.initDataWithJsonString(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
  for (const WidgetDataPtr &record : page.widgets())
    askRecord(*record);
  const QList<QByteArray> texts = page.recordTexts();
  const QByteArray written = page.pageFileData(texts);
  NotePage again(nullptr);
  again.initDataWithJsonString(written);
  if (again.recordTexts() != texts) {
    fprintf(stderr, "the written page reads back other records:\n%s\n", written.constData());
    abort();
  }
  return 0;
}
