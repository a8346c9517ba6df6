#include "excerpt/QNBookmark.h"
#include "excerpt/QNBookmarkManager.h"
#include "excerpt/URLAutoComplete.h"

#include <benchmark/benchmark.h>

namespace {
// count pages, every tenth on the host the user types.
QVariantList pagesOf(int count, const QString &path) {
  QVariantList pages;
  for (int i = 0; i < count; ++i) {
    const QString host =
        i % 10 == 0 ? QStringLiteral("news.example") : QStringLiteral("site%1.test").arg(i);
    pages.append(QNBookmark(QStringLiteral("https://%1/%2/%3").arg(host, path).arg(i),
                            QStringLiteral("Page %1").arg(i))
                     .dataDictionary());
  }
  return pages;
}

// A history of count visited pages and 200 bookmarks.
QVariantMap historyOf(int count) {
  return {{QStringLiteral("history"), pagesOf(count, QStringLiteral("article"))},
          {QStringLiteral("bookmark"), pagesOf(200, QStringLiteral("saved"))}};
}
} // namespace

// Address completion as the user types one more character.
static void completion(benchmark::State &state) {
  const QNBookmarkManager store(historyOf(int(state.range(0))), QString());
  URLAutoComplete completion(store);
  bool longer = false;
  for (auto _ : state) {
    completion.setKeyWords(longer ? QStringLiteral("news.exa") : QStringLiteral("news.ex"));
    longer = !longer;
    benchmark::DoNotOptimize(completion.resultCount());
  }
}
BENCHMARK(completion)->Arg(10000)->Unit(benchmark::kMillisecond);
