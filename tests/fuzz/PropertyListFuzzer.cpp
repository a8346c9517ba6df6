#include "FuzzSupport.h"

#include "common/PropertyList.h"
#include "store/BookTemplate.h"
#include "store/NoteBook.h"

#include <QVariantList>
#include <QVariantMap>
#include <cstdlib>

// The property-list file reader as the notebook catalogue, the info files and
// the template catalogue use it. Every dictionary read is taken as a notebook
// record and as a template record; whatever was read must write as XML that
// reads back, and from then on writes and reads back unchanged.
namespace {
// Deeper values are only walked this far: the records sit near the root.
constexpr int kWalkDepth = 32;

void takeRecords(const QVariant &value, int depth) {
  if (depth > kWalkDepth)
    return;
  if (value.typeId() == QMetaType::QVariantList) {
    for (const QVariant &item : value.toList())
      takeRecords(item, depth + 1);
    return;
  }
  if (value.typeId() != QMetaType::QVariantMap)
    return;
  const QVariantMap record = value.toMap();
  const NoteBook book(record);
  (void)book.name();
  (void)book.latestEditDate();
  const BookTemplate look(record);
  (void)look.bookCoverPath();
  (void)look.backgroundForPage(3);
  for (const QVariant &item : record)
    takeRecords(item, depth + 1);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QVariant value = PropertyList::read(fuzzInputFile(data, size));
  takeRecords(value, 0);
  const QByteArray xml = PropertyList::toXml(value);
  if (xml.isEmpty())
    return 0;
  // Writing may leave characters out of keys, which can reorder them, so the
  // second writing is the one that must come back unchanged.
  const QVariant again = PropertyList::fromData(xml);
  const QByteArray rewritten = PropertyList::toXml(again);
  if (!again.isValid() || PropertyList::toXml(PropertyList::fromData(rewritten)) != rewritten) {
    fprintf(stderr, "written XML reads back differently:\n%s\n", xml.constData());
    abort();
  }
  return 0;
}
