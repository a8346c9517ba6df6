/*
 * Builds a library of notebooks in a temporary home folder, hands every page's texts and their
 * folded forms to a NoteSearchIndex in one call, then times searches over that index. Each
 * notebook has 20 pages, and each page has two 12-word sentences drawn from a fixed word list by a
 * generator with seed 7, so every run builds the same library. Both benchmarks share one library:
 * a function-local static that is built once, outside the timed loop. The "results" counter
 * records how many pages the last search found.
 */
#include "common/FolderPaths.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NoteSearchIndex.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// A query typed into the shelf's search field over notebooks of 20 pages,
// each page with two text boxes of everyday words, to its first results
// (the first 50); one word is on a single page of the last notebook, so the
// whole index is scanned.

namespace {
const QStringList kWords = {"meeting", "plans",  "garden",  "invoice",  "lecture", "recipe",
                            "travel",  "notes",  "project", "chapter",  "summary", "budget",
                            "école",   "Straße", "ideas",   "shopping", "weekly",  "review"};

// Draws 12 words with replacement from kWords, so words repeat across pages and within a sentence.
QString sentence(QRandomGenerator &random) {
  QStringList words;
  for (int i = 0; i < 12; ++i)
    words.append(kWords[int(random.bounded(quint32(kWords.size())))]);
  return words.join(' ');
}

struct Library {
  QTemporaryDir dir;
  NoteSearchIndex index;
  explicit Library(int notebooks) {
    // Points the home folder at the temporary directory and creates the library's "Notes" folder
    // before initData, so the catalogue starts empty there.
    setHomeFolder(dir.path());
    QDir().mkpath(libraryPathWithName("Notes"));
    NoteBookManager &catalogue = NoteBookManager::sharedNoteBookManager();
    catalogue.initData();
    // The fixed seed makes the page texts, and so the result counts, the same on every run.
    QRandomGenerator random(7);
    std::vector<NoteSearchIndex::Page> pages;
    for (int b = 0; b < notebooks; ++b) {
      auto book = std::make_shared<NoteBook>(catalogue.newNoteBookIdentifier());
      book->setName(QStringLiteral("Notebook %1").arg(b));
      catalogue.addNoteBook(book);
      QStringList ids;
      for (int p = 0; p < 20; ++p)
        ids.append(QStringLiteral("page%1").arg(p));
      book->addPages(ids);
      for (const QString &id : ids) {
        QStringList texts{sentence(random), sentence(random)};
        // "Zebra crossing" is added only to the last page of the last notebook, so a rare query
        // has one possible hit that lies at the end of the page order.
        if (b == notebooks - 1 && id == ids.last())
          texts.append(QStringLiteral("Zebra crossing"));
        QStringList folded;
        for (const QString &text : texts)
          folded.append(NoteSearchIndex::folded(text));
        // Each page entry keeps the raw and folded texts in the same order, one folded string for
        // each raw one.
        pages.push_back({book->identifier(), id, texts, folded});
      }
    }
    index.setPages(std::move(pages));
  }
};

void search(benchmark::State &state, const QString &query) {
  // Static, so the first call's range(0) fixes the library size for both benchmarks; both pass
  // 1000.
  static Library library(int(state.range(0)));
  qsizetype found = 0;
  for (auto _ : state)
    found = library.index.search(query).size();
  // Comes from the last iteration; with zero iterations it stays 0.
  state.counters["results"] = double(found);
}

void search_rare(benchmark::State &state) {
  search(state, QStringLiteral("ZEBRA"));
}
void search_common(benchmark::State &state) {
  search(state, QStringLiteral("strasse"));
}
} // namespace

BENCHMARK(search_rare)->Name("search")->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(search_common)->Name("search_common")->Arg(1000)->Unit(benchmark::kMillisecond);
