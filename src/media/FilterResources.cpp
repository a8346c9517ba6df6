/*
 * Loads the tone curves and lookup tables that filters name by file from the filter resource
 * folder. It caches them in one shared instance guarded by a mutex. Curves are kept without limit;
 * lookup tables sit in a most-recently-used list of at most four. A file that cannot be read or
 * parsed is logged and cached anyway, as identity tables or a null table, so later requests
 * neither reread it nor log it again.
 */
#include "FilterResources.h"

#include "AcvReader.h"
#include "LookupTable.h"
#include "common/DiagnosticLog.h"
#include "common/FolderPaths.h"

#include <QFile>

namespace {
// A fifth distinct lookup name pushes out the least recently used one.
constexpr size_t kKeptLookups = 4;

QByteArray fileData(const QString &fileName) {
  if (!isPlainFileName(fileName)) {
    QUILL_LOG_ERROR("filter resource: name", "file", 0, fileName);
    return {};
  }
  QFile file(FilterResources::pathWithName(fileName));
  if (!file.open(QIODevice::ReadOnly)) {
    QUILL_LOG_ERROR("filter resource: open", "file", file.error(), file.fileName());
    return {};
  }
  return file.readAll();
}
} // namespace

FilterResources &FilterResources::shared() {
  static FilterResources resources;
  return resources;
}

QString FilterResources::pathWithName(const QString &fileName) {
  return resourcePathWithName(QStringLiteral("filter/") + fileName);
}

ChannelTables FilterResources::toneCurve(const QString &fileName) {
  QMutexLocker lock(&mutex);
  const auto known = curves.constFind(fileName);
  if (known != curves.constEnd())
    return *known;
  const QByteArray data = fileData(fileName);
  auto tables = AcvReader::tables(data);
  if (!tables) {
    if (!data.isEmpty())
      QUILL_LOG_ERROR("tone curve: read", "acv", data.size(), fileName);
    // An unreadable or malformed curve falls back to identity tables, which leave colours
    // unchanged; an empty read was already logged by fileData, so only bad data is logged here.
    tables = ChannelTables::identity();
  }
  curves.insert(fileName, *tables);
  return *tables;
}

std::shared_ptr<const LookupTable> FilterResources::lookupTable(const QString &fileName) {
  QMutexLocker lock(&mutex);
  for (auto it = lookups.begin(); it != lookups.end(); ++it) {
    if (it->first == fileName) {
      // A hit moves to the front; splice keeps the iterator valid, so it->second still names that
      // entry.
      lookups.splice(lookups.begin(), lookups, it);
      return it->second;
    }
  }
  std::shared_ptr<const LookupTable> table;
  const QByteArray data = fileData(fileName);
  if (!data.isEmpty()) {
    table = LookupTable::fromImageData(data);
    if (!table)
      QUILL_LOG_ERROR("lookup table: size", "image", data.size(), fileName);
  }
  // Cached even when null, so a failed file is not read again while it stays in the list.
  lookups.emplace_front(fileName, table);
  // On the fifth entry the last, least recently used one is dropped; callers holding its
  // shared_ptr keep that table alive.
  if (lookups.size() > kKeptLookups)
    lookups.pop_back();
  return table;
}

// Empties both caches; tables already handed out stay alive through their shared_ptrs.
void FilterResources::clear() {
  QMutexLocker lock(&mutex);
  curves.clear();
  lookups.clear();
}
