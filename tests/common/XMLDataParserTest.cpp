/*
 * Checks how XMLDataParser turns markup into nested QVariantMaps. An element's map holds its
 * attributes, its tag under nameKey and its text under valueKey. Its children go under their tags,
 * and a repeated key becomes a list in document order. Empty, malformed or overly deep markup and
 * unreadable files give an empty map, the last two with a log line.
 */
#include "QuillTest.h"

#include "common/XMLDataParser.h"

#include <QTemporaryDir>
#include <QTest>

class XMLDataParserTest : public QObject {
  Q_OBJECT
  const QString name = XMLDataParser::nameKey;
  const QString value = XMLDataParser::valueKey;

private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  void anchorGivesHrefNameAndText() {
    const QVariantMap a =
        dictionaryWithXMLString("<a href=\"http://x.com/app\" rel=\"nofollow\">Web</a>");
    QCOMPARE(a.value("href").toString(), QString("http://x.com/app"));
    QCOMPARE(a.value("rel").toString(), QString("nofollow"));
    QCOMPARE(a.value(name).toString(), QString("a"));
    QCOMPARE(a.value(value).toString(), QString("Web"));
    // Exactly two attributes plus the name and value entries; no other keys are added.
    QCOMPARE(a.size(), 4);
  }

  void childrenNestByName() {
    const QVariantMap root =
        dictionaryWithXMLString("<r><one>1</one><two>a</two><two>b</two><two>c</two><empty/></r>");
    QCOMPARE(root.value("one").toMap().value(value).toString(), QString("1"));
    // Three children with the same tag collect into one list in document order.
    const QVariantList twos = root.value("two").toList();
    QCOMPARE(twos.size(), 3);
    QCOMPARE(twos.at(2).toMap().value(value).toString(), QString("c"));
    const QVariantMap empty = root.value("empty").toMap();
    QCOMPARE(empty.value(name).toString(), QString("empty"));
    // An empty element still gets a value entry, holding an empty string rather than a null
    // variant.
    QCOMPARE(empty.value(value), QVariant(QString("")));
  }

  void childNamedLikeAnAttributeJoinsIt() {
    const QVariantMap root = dictionaryWithXMLString("<r id=\"7\"><id>8</id></r>");
    // The attribute and the child share the key "id", so they merge into a list: the attribute
    // first as a plain string, then the child as a map.
    const QVariantList ids = root.value("id").toList();
    QCOMPARE(ids.size(), 2);
    QCOMPARE(ids.at(0).toString(), QString("7"));
    QCOMPARE(ids.at(1).toMap().value(value).toString(), QString("8"));
  }

  void cdataReplacesTextAndThenKeepsBytes() {
    const QVariantMap root =
        dictionaryWithXMLString("<r>before<![CDATA[<b>]]>after<![CDATA[&]]></r>");
    // Once CDATA appears, the value becomes a QByteArray holding only the CDATA sections joined,
    // "<b>" then "&", without "before" or "after".
    QCOMPARE(root.value(value).typeId(), int(QMetaType::QByteArray));
    QCOMPARE(root.value(value).toByteArray(), QByteArray("<b>&"));
  }

  void textAppendsAcrossChildren() {
    const QVariantMap root = dictionaryWithXMLString("<r>a<c/>b &amp; c</r>");
    // Text on both sides of a child element is joined and the entity is decoded: "a" plus "b & c".
    QCOMPARE(root.value(value).toString(), QString("ab & c"));
  }

  void badMarkupGivesNothing_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("plain text") << QString("web");
    QTest::newRow("unclosed") << QString("<a><b></a>");
    QTest::newRow("truncated") << QString("<a href=\"x\">Web");
    QTest::newRow("two roots") << QString("<a/><b/>");
    // nbsp is not one of XML's predefined entities, and no DTD declares it here.
    QTest::newRow("unknown entity") << QString("<a>&nbsp;</a>");
  }
  void badMarkupGivesNothing() {
    QFETCH(QString, text);
    QVERIFY(dictionaryWithXMLString(text).isEmpty());
  }

  // Deeper markup than the parser takes reads as nothing with a log line instead of overflowing
  // the stack; the deepest it takes still reads.
  void nestingDepthIsBounded() {
    // For depth 2 this builds "<a><a>x</a></a>".
    const auto nested = [](int depth) {
      return QString("<a>").repeated(depth) + "x" + QString("</a>").repeated(depth);
    };
    QVERIFY(!dictionaryWithXMLString(nested(200)).isEmpty());
    // The expected log line is declared before the parse that writes it, since init makes
    // unexpected warnings fail.
    QuillTest::expectLogLine("markup: parse", "nested too deeply");
    QVERIFY(dictionaryWithXMLString(nested(200000)).isEmpty());
  }

  void readsFilesAndData() {
    QTemporaryDir dir;
    const QString path = dir.filePath("x.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The é is written as its UTF-8 bytes under an encoding declaration and must read back as the
    // same single character.
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><n>\xc3\xa9</n>");
    file.close();
    QCOMPARE(XMLDataParser::withContentOfFile(path).parse().value(value).toString(),
             QString::fromUtf8("\xc3\xa9"));
    // The log line for a file that cannot be opened carries its path.
    QuillTest::expectLogLine("markup file: open", "/missing.xml");
    QVERIFY(XMLDataParser::withContentOfFile(dir.filePath("missing.xml")).parse().isEmpty());
    QCOMPARE(XMLDataParser(QByteArray("<n>x</n>")).parse().value(name).toString(), QString("n"));
  }
};

QUILL_TEST(XMLDataParserTest)
#include "XMLDataParserTest.moc"
