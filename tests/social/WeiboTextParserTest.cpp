/*
 * Checks which spans of a post text the shared parser colours, and that its result stays the same
 * across threads. Each data row pairs a text with its expected runs. Offsets and lengths count
 * UTF-16 units, so characters outside the basic plane take two. parseMarks also checks that the
 * text comes back unchanged, and the threaded test compares every parallel result with one parsed
 * first on the main thread.
 */
#include "QuillTest.h"
#include "social/QNWeiboTextParser.h"

#include <QTest>
#include <numeric>
#include <thread>
#include <vector>

Q_DECLARE_METATYPE(AttributedText::Run)

namespace {
using Run = AttributedText::Run;

// A mark run carries no address; only link runs carry one.
Run mark(int start, int length) {
  return {start, length, QNWeiboTextParser::kMarkColor, {}};
}
// A link's length is its address length, so the expected run covers exactly the address text.
Run link(int start, const QString &address) {
  return {start, int(address.size()), QNWeiboTextParser::kLinkColor, address};
}
} // namespace

// The post text parser: which parts of a text are coloured, and that it parses the same on
// many threads at once.
class WeiboTextParserTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void parsesMarks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Run>>("runs");
    QTest::newRow("empty") << QString() << QList<Run>{};
    QTest::newRow("plain") << QStringLiteral("no marks here, a@ or # alone") << QList<Run>{};
    QTest::newRow("mention with colon")
        << QStringLiteral("@alice: hello") << QList<Run>{mark(0, 6)};
    QTest::newRow("mention with space")
        << QStringLiteral("hi @bob there") << QList<Run>{mark(3, 4)};
    QTest::newRow("mention at the end") << QStringLiteral("thanks @bob") << QList<Run>{mark(7, 4)};
    QTest::newRow("mentions back to back")
        << QStringLiteral("@a@b") << QList<Run>{mark(0, 2), mark(2, 2)};
    // The closing sign belongs to the topic: "#quill#" is seven units long, both signs included.
    QTest::newRow("topic closed by its sign")
        << QStringLiteral("#quill# is out") << QList<Run>{mark(0, 7)};
    // A space also ends a topic but is not part of it, so "#quill" is six long.
    QTest::newRow("topic closed by a space")
        << QStringLiteral("#quill rocks") << QList<Run>{mark(0, 6)};
    QTest::newRow("topic at the end, unclosed") << QStringLiteral("see #quill") << QList<Run>{};
    QTest::newRow("topic stopped by a dot") << QStringLiteral("#a.b#") << QList<Run>{};
    QTest::newRow("link") << QStringLiteral("read https://t.co/abc. now")
                          << QList<Run>{link(5, QStringLiteral("https://t.co/abc"))};
    // The colon ends the mention, so it is four long. The @ and # after it fall inside the 20-unit
    // link, so they get no runs of their own.
    QTest::newRow("marks inside a link belong to it")
        << QStringLiteral("@ann: http://x.com/@me#top: end")
        << QList<Run>{mark(0, 4), link(6, QStringLiteral("http://x.com/@me#top"))};
    QTest::newRow("topic running into a link")
        << QStringLiteral("#go http://q.io#x")
        << QList<Run>{link(4, QStringLiteral("http://q.io#x"))};
    // Each emoji takes two units, so after one emoji and a space the @ sits at 3.
    QTest::newRow("emoji before a mention")
        << QStringLiteral("\U0001F600 @ann: \U0001F44D") << QList<Run>{mark(3, 4)};
    // "@张三" spans 0–2. "#话题#" starts at 7, after the space, two characters and another space, and
    // is four long.
    QTest::newRow("non-Latin scripts")
        << QStringLiteral("@张三 你好 #话题# ok") << QList<Run>{mark(0, 3), mark(7, 4)};
    // Tags are not stripped: the mention runs from the @ at 3 until the space, taking in "</b>",
    // which gives a length of 6.
    QTest::newRow("markup stays text")
        << QStringLiteral("<b>@x</b> &amp;") << QList<Run>{mark(3, 6)};
  }
  void parsesMarks() {
    QFETCH(QString, text);
    QFETCH(QList<Run>, runs);
    const AttributedText parsed = weiboAttributedString(text);
    QCOMPARE(parsed.text, text);
    QCOMPARE(parsed.runs, runs);
  }

  void sharedInstanceIsOne() {
    QCOMPARE(&QNWeiboTextParser::sharedQNWeiboTextParser(),
             &QNWeiboTextParser::sharedQNWeiboTextParser());
  }

  void parsesOnManyThreadsAtOnce() {
    const QString text = QStringLiteral("@ann: #one# and @bob see https://t.co/x #two end");
    const AttributedText expected = weiboAttributedString(text);
    // Five runs: @ann, #one#, @bob, the link and #two (closed by the space before "end").
    QCOMPARE(expected.runs.size(), 5);
    std::vector<std::thread> threads;
    // Each thread adds only to its own slot, so the counters themselves are never shared. Eight
    // threads run 500 parses each.
    std::vector<int> mismatches(8, 0);
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([&, t] {
        for (int i = 0; i < 500; ++i)
          mismatches[t] += weiboAttributedString(text) == expected ? 0 : 1;
      });
    }
    for (std::thread &thread : threads)
      thread.join();
    QCOMPARE(std::accumulate(mismatches.begin(), mismatches.end(), 0), 0);
  }
};

QUILL_TEST(WeiboTextParserTest)
#include "WeiboTextParserTest.moc"
