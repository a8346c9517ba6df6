#include "QuillTest.h"

#include "common/FolderPaths.h"
#include "media/BoxBlurFilter.h"
#include "media/ChannelTableFilter.h"
#include "media/ConvolutionFilter.h"
#include "media/CrosshatchFilter.h"
#include "media/EdgeFilter.h"
#include "media/FilterLooks.h"
#include "media/FilterResources.h"
#include "media/HalftoneFilter.h"
#include "media/QNLookupFilter.h"
#include "media/SaturationFilter.h"
#include "media/SoftGlowFilter.h"
#include "media/VignetteFilter.h"

#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QTest>
#include <functional>
#include <typeinfo>

namespace {
// A chain built afresh with the filters and parameters a look is made of.
using Chain = std::function<FilterList()>;

Chain curve(const char *file) {
  return
      [name = QString::fromUtf8(file)] { return FilterList{ChannelTableFilter::toneCurve(name)}; };
}

Chain lookup(const char *file) {
  return [name = QString::fromUtf8(file)] {
    return FilterList{std::make_shared<QNLookupFilter>(name)};
  };
}

template <typename Filter, typename... Args> Chain only(Args... args) {
  return [=] { return FilterList{std::make_shared<Filter>(args...)}; };
}

Chain made(std::function<std::shared_ptr<const ImageFilter>()> make) {
  return [=] { return FilterList{make()}; };
}

// The filter kinds of a chain in order, groups with their members in brackets.
QString kinds(const FilterList &filters) {
  QStringList names;
  for (const auto &filter : filters) {
    QString name = QString::fromLatin1(typeid(*filter).name());
    if (const auto *group = dynamic_cast<const FilterGroup *>(filter.get()))
      name += QLatin1Char('[') + kinds(group->filters()) + QLatin1Char(']');
    names.append(name);
  }
  return names.join(QLatin1Char(' '));
}

// A picture on which every parameter of the looks shows: hues across, light to dark downwards,
// a hard edge, and wide enough for the halftone's and cross-hatch's cells of 0.01 of the width.
QImage probe() {
  QImage picture(300, 200, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.setPixelColor(
          x, y, x > 250 ? QColor(Qt::white) : QColor::fromHsv(x * 359 / 250, 170, 250 - y));
  return picture;
}
} // namespace

Q_DECLARE_METATYPE(Chain)

// Each look of the table against the list of looks, row by row: a title, thumbnail, file or
// filter out of place fails its row.
class FilterLooksTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }
  void initTestCase() {
    setResourceFolder(QUILL_RESOURCE_DIR);
    FilterResources::shared().clear();
  }

  // The table of looks in strip order: index, title key, thumbnail, the resource files its
  // filters read, and its filters.
  void everyLookIsItsRow_data() {
    QTest::addColumn<int>("look");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("thumbnail");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<Chain>("chain");
    const auto row = [](int look, const char *title, const char *thumbnail,
                        const QStringList &files, const Chain &chain) {
      QTest::addRow("%d %s", look, title)
          << look << QString::fromUtf8(title) << QString::fromUtf8(thumbnail) << files << chain;
    };
    row(0, "Normal", "filter_0.png", {}, [] { return FilterList{}; });
    row(1, "Lomo", "filter_1.jpg", {"crossprocess.acv"}, curve("crossprocess.acv"));
    row(2, "Polaroid", "filter_2.jpg", {"anto2.jpg"}, lookup("anto2.jpg"));
    row(3, "Cyan", "filter_3.jpg", {"anto1.jpg"}, lookup("anto1.jpg"));
    row(4, "Sunset", "filter_4.jpg", {}, [] {
      return FilterList{std::make_shared<FilterGroup>(FilterList{
          std::make_shared<SaturationFilter>(0.5f), ChannelTableFilter::brightness(-0.01f),
          ChannelTableFilter::contrast(2.0f), BoxBlurFilter::ofSize(0.25f)})};
    });
    row(5, "Nostalgic", "filter_5.jpg", {"怀旧.png"}, lookup("怀旧.png"));
    row(6, "Nashville", "filter_6.jpg", {"纳什维尔.png"}, [] {
      return FilterList{std::make_shared<QNLookupFilter>(QString::fromUtf8("纳什维尔.png")),
                        std::make_shared<VignetteFilter>(0.6f, 0.8f)};
    });
    row(7, "Amatorka", "filter_7.jpg", {"lookup_amatorka.png"}, lookup("lookup_amatorka.png"));
    row(8, "Rose", "filter_8.jpg", {"玫红色.png"}, lookup("玫红色.png"));
    row(9, "H-Light", "filter_9.jpg", {"高光lomo.png"}, lookup("高光lomo.png"));
    row(10, "Sundae", "filter_10.jpg", {"巧克力圣代.png"}, lookup("巧克力圣代.png"));
    row(11, "Etikate", "filter_11.jpg", {"lookup_miss_etikate.png"},
        lookup("lookup_miss_etikate.png"));
    row(12, "Moss", "filter_12.jpg", {"lookup_soft_elegance_1.png", "lookup_soft_elegance_2.png"},
        only<SoftGlowFilter>(QStringLiteral("lookup_soft_elegance_1.png"),
                             QStringLiteral("lookup_soft_elegance_2.png")));
    row(13, "1990s", "filter_13.jpg", {"02.acv"}, curve("02.acv"));
    row(14, "1980s", "filter_14.jpg", {"17.acv"}, curve("17.acv"));
    row(15, "1970s", "filter_15.jpg", {"06.acv"}, curve("06.acv"));
    row(16, "L-Green", "filter_16.jpg", {"aqua.acv"}, curve("aqua.acv"));
    row(17, "Light", "filter_17.jpg", {"purple-green.acv"}, curve("purple-green.acv"));
    row(18, "Tangerine", "filter_18.jpg", {"yellow-red.acv"}, curve("yellow-red.acv"));
    row(19, "Afternoon", "filter_19.jpg", {"101.acv"}, curve("101.acv"));
    row(20, "Bright", "filter_20.jpg", {"102.acv"}, curve("102.acv"));
    row(21, "Green", "filter_21.jpg", {"103.acv"}, curve("103.acv"));
    row(22, "Inkwell", "filter_22.jpg", {"墨水渲染.png"}, lookup("墨水渲染.png"));
    row(23, "Old Days", "filter_23.jpg", {"流金岁月.png"}, lookup("流金岁月.png"));
    row(24, "Yellowing", "filter_24.jpg", {"泛黄.png"}, lookup("泛黄.png"));
    row(25, "Comic", "filter_25.jpg", {"漫画书.png"}, lookup("漫画书.png"));
    row(26, "Cartoon", "filter_26.jpg", {"黑白卡通片.png"}, lookup("黑白卡通片.png"));
    row(27, "Whisper", "filter_27.jpg", {"细语.png"}, lookup("细语.png"));
    row(28, "Palm", "filter_28.jpg", {"棕榈.png"}, lookup("棕榈.png"));
    row(29, "B&W", "filter_29.jpg", {}, made([] { return SaturationFilter::greyScale(); }));
    row(30, "Sketch", "filter_30.jpg", {}, only<EdgeFilter>(EdgeFilter::Drawing::Sketch));
    row(31, "Negative", "filter_31.jpg", {},
        made([] { return ChannelTableFilter::colourInversion(); }));
    row(32, "Lattice", "filter_32.jpg", {}, only<HalftoneFilter>(0.01f));
    row(33, "Shadow", "filter_33.jpg", {}, only<CrosshatchFilter>(0.01f));
    row(34, "Engraving", "filter_34.jpg", {}, only<EdgeFilter>(EdgeFilter::Drawing::Sobel));
    row(35, "Relief", "filter_35.jpg", {}, made([] { return ConvolutionFilter::emboss(2.0f); }));
  }
  void everyLookIsItsRow() {
    QFETCH(int, look);
    QFETCH(QString, title);
    QFETCH(QString, thumbnail);
    QFETCH(QStringList, files);
    QFETCH(Chain, chain);
    QCOMPARE(FilterLooks::title(look), title);
    QCOMPARE(FilterLooks::thumbnail(look), thumbnail);
    QVERIFY(QFileInfo::exists(FilterResources::pathWithName(thumbnail)));
    // A missing file would leave the look and the row alike neutral.
    for (const QString &file : files)
      QVERIFY2(QFileInfo::exists(FilterResources::pathWithName(file)), qPrintable(file));

    const FilterList actual = FilterLooks::filters(look);
    const FilterList wanted = chain();
    QCOMPARE(kinds(actual), kinds(wanted));
    // Same kinds with the same parameters and tables filter alike.
    const QImage picture = probe();
    QCOMPARE(FilterGroup::run(actual, picture), FilterGroup::run(wanted, picture));
  }

  // The table has these 36 rows and no more: any other index is no look at all.
  void thereAreNoOtherLooks_data() {
    QTest::addColumn<int>("look");
    QTest::newRow("before the first") << -1;
    QTest::newRow("after the last") << 36;
  }
  void thereAreNoOtherLooks() {
    QFETCH(int, look);
    QCOMPARE(FilterLooks::count(), 36);
    QVERIFY(FilterLooks::title(look).isEmpty());
    QVERIFY(FilterLooks::thumbnail(look).isEmpty());
    QVERIFY(FilterLooks::filters(look).empty());
  }

  // The probe tells the looks apart, so a row with another look's filters cannot pass.
  void theProbeTellsEveryLookApart() {
    const QImage picture = probe();
    QList<QImage> seen;
    for (int look = 0; look < FilterLooks::count(); ++look) {
      const QImage filtered = FilterGroup::run(FilterLooks::filters(look), picture);
      QVERIFY2(!seen.contains(filtered), qPrintable(FilterLooks::title(look)));
      seen.append(filtered);
    }
  }
};

QUILL_TEST(FilterLooksTest)
#include "FilterLooksTest.moc"
