/*
 * Checks the address bar's completion list and how typed text becomes an address to load. Each
 * completion case fills a bookmark store, built from an empty map with no file path, with the same
 * visits and bookmarks. It then sets the typed words on a URLAutoComplete over that store and
 * compares the urls of its results, in order. A second test shows that setting the same words
 * again rebuilds nothing, and that store changes appear only after reload. The last test feeds
 * text to addressFromTypedText and compares the encoded address, where an empty string means
 * refused.
 */
#include "QuillTest.h"

#include "excerpt/QNBookmark.h"
#include "excerpt/QNBookmarkManager.h"
#include "excerpt/TypedAddress.h"
#include "excerpt/URLAutoComplete.h"

#include <QTest>
#include <QUrl>

namespace {
// The history of every case, visited in this order (so the last is the most recent).
const char *const kVisits[] = {"http://news.test/a", "https://mail.test/", "http://news.test/b",
                               "http://docs.test/News"};
// The bookmarks of every case, in the order added; the first is also in the history.
const char *const kSaved[] = {"http://news.test/b", "https://saved.test/news",
                              "https://saved.test/other"};

// Keeps only each entry's "url" value, in order, so a result list compares as plain strings; an
// entry without "url" gives an empty string.
QStringList urls(const QVariantList &list) {
  QStringList out;
  for (const QVariant &entry : list)
    out << entry.toMap().value("url").toString();
  return out;
}
} // namespace

class AddressCompletionTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void resultsForTypedText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // Traced: the four visits reversed, then kSaved[1] and kSaved[2]; kSaved[0] is left out
    // because it equals kVisits[2], already listed from the history.
    QTest::newRow("nothing typed: the history most recent first, then the other bookmarks")
        << "" << QStringList{kVisits[3], kVisits[2], kVisits[1], kVisits[0], kSaved[1], kSaved[2]};
    // Typed text puts history in visit order, unlike the empty case; kVisits[3] holds "News", not
    // "news", and kSaved[0] is dropped as a visited address.
    QTest::newRow("history oldest first, then bookmarks not visited")
        << "news" << QStringList{kVisits[0], kVisits[2], kSaved[1]};
    QTest::newRow("case counts") << "News" << QStringList{kVisits[3]};
    // Only mail.test among the visits uses https, so it comes first, followed by both saved.test
    // bookmarks.
    QTest::newRow("scheme typed") << "https://" << QStringList{kVisits[1], kSaved[1], kSaved[2]};
    QTest::newRow("middle of the address")
        << ".test/"
        << QStringList{kVisits[0], kVisits[1], kVisits[2], kVisits[3], kSaved[1], kSaved[2]};
    QTest::newRow("only bookmarks") << "saved" << QStringList{kSaved[1], kSaved[2]};
    QTest::newRow("no match") << "nowhere" << QStringList{};
  }
  void resultsForTypedText() {
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    QNBookmarkManager store(QVariantMap{}, QString());
    for (const char *url : kVisits)
      store.addHistory(QNBookmark(url, "title"));
    for (const char *url : kSaved)
      store.addBookmark(QNBookmark(url, "saved"));
    URLAutoComplete completion(store);
    // A fresh completion reports true for its first words, the empty string included.
    QVERIFY(completion.setKeyWords(typed));
    QCOMPARE(urls(completion.results()), expected);
    // The count must match the length of the results list.
    QCOMPARE(completion.resultCount(), expected.size());
  }

  void sameWordsDoNotRebuildAndHistoryChangesShowOnReload() {
    QNBookmarkManager store(QVariantMap{}, QString());
    store.addHistory(QNBookmark("http://a.test/", "A"));
    URLAutoComplete completion(store);
    QVERIFY(completion.setKeyWords("a.test"));
    // Setting the same words a second time returns false, meaning nothing was rebuilt.
    QVERIFY(!completion.setKeyWords("a.test"));
    store.addHistory(QNBookmark("http://b.a.test/", "B"));
    // A visit added after the words were set is not counted until reload; the count stays at 1.
    QCOMPARE(completion.resultCount(), 1);
    completion.reload();
    // After reload, the new visit matches "a.test" inside its host and follows the older one, in
    // visit order.
    QCOMPARE(urls(completion.results()), QStringList({"http://a.test/", "http://b.a.test/"}));
    store.cleanHistory();
    completion.reload();
    QCOMPARE(completion.resultCount(), 0);
  }

  void typedAddresses_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("loaded");
    QTest::newRow("host only") << "example.com"
                               << "http://example.com";
    QTest::newRow("blanks and path") << "  example.com/a b \n"
                                     << "http://example.com/a%20b";
    QTest::newRow("https kept") << "https://example.com/x"
                                << "https://example.com/x";
    QTest::newRow("scheme in capitals") << "HTTP://Example.com/"
                                        << "http://example.com/";
    QTest::newRow("host starting with http") << "httpbin.org/get"
                                             << "http://httpbin.org/get";
    QTest::newRow("host and port") << "127.0.0.1:8080/page"
                                   << "http://127.0.0.1:8080/page";
    QTest::newRow("name and port") << "localhost:8080"
                                   << "http://localhost:8080";
    QTest::newRow("empty opens the portal") << "  " << portalHomePage().toString();
    // javascript, file and data addresses, in any letter case, as well as an address with no host
    // or a blank in its host, all give an empty address.
    QTest::newRow("javascript refused") << "javascript:alert(1)"
                                        << "";
    QTest::newRow("javascript in capitals refused") << "JavaScript:alert(1)"
                                                    << "";
    QTest::newRow("file refused") << "file:///etc/passwd"
                                  << "";
    QTest::newRow("data refused") << "data:text/html,<b>x</b>"
                                  << "";
    QTest::newRow("no host") << "http://"
                             << "";
    QTest::newRow("blank inside the host") << "exa mple.com"
                                           << "";
  }
  void typedAddresses() {
    QFETCH(QString, typed);
    QFETCH(QString, loaded);
    const QUrl url = addressFromTypedText(typed);
    // The encoded form is compared so percent escapes count; a refused address encodes to an empty
    // string.
    QCOMPARE(QString::fromUtf8(url.toEncoded()), loaded);
  }
};

QUILL_TEST(AddressCompletionTest)
#include "AddressCompletionTest.moc"
