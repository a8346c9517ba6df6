#include "QuillTest.h"
#include "StoreFixture.h"

#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"
#include "store/StyledText.h"
#include "store/WidgetData.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

namespace {
QByteArray nested(const QByteArray &open, const QByteArray &close, int depth) {
  return open.repeated(depth) + close.repeated(depth);
}

QByteArray plist(const QByteArray &body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

QByteArray info(const QByteArray &pages) {
  return plist("<dict><key>page_key</key><array>" + pages +
               "</array><key>currentPage_key</key><string>x</string>"
               "<key>info</key><array/></dict>");
}

void link(const QString &target, const QString &at) {
  QVERIFY2(QFile::link(target, at), qPrintable(at));
}

// Every file under folder with the digest of its bytes (links as links).
QMap<QString, QByteArray> snapshot(const QString &folder) {
  QMap<QString, QByteArray> files;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    files.insert(path, file.open(QIODevice::ReadOnly)
                           ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                           : QByteArray("folder"));
  }
  return files;
}

// The messages of a stretch of code, kept instead of printed: each must be one
// of the store's own log lines, never a warning of Qt's.
struct MessageLog {
  MessageLog() { previous = qInstallMessageHandler(&MessageLog::keep); }
  ~MessageLog() { qInstallMessageHandler(previous); }
  static void keep(QtMsgType type, const QMessageLogContext &, const QString &text) {
    if (type != QtDebugMsg && type != QtInfoMsg)
      lines().append(text);
  }
  static QStringList &lines() {
    static QStringList kept;
    return kept;
  }
  QtMessageHandler previous;
};
} // namespace

// A notes folder made to hurt whoever opens it: links out of it, names that
// climb out, an enormous page file, pictures that declare enormous sizes,
// nesting past every limit and wrong types everywhere. Opening and browsing
// it reads, writes and deletes nothing outside it, takes no great memory and
// logs what it turns down.
class HostileNotesFolderTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void browsingStaysInsideTheNotesFolder() {
    StoreFixture fixture;
    QTemporaryDir outsideDir;
    const QString outside = outsideDir.path();
    StoreFixture::writeText(outside + "/secret.json", R"({"widgets":[]})");
    StoreFixture::writeText(outside + "/victim/keep.txt", "keep me");
    StoreFixture::writeText(outside + "/victim/info.plist", info("<string>v</string>"));
    StoreFixture::writeText(outside + "/victim/v.json", R"({"widgets":[]})");
    QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(outside + "/picture.png"));

    const QString notes = StoreFixture::notesFolder();
    QDir().mkpath(notes);
    StoreFixture::writeText(notes + "/NoteBooks.plist",
                            plist("<dict><key>notebooks</key><array>"
                                  "<dict><key>identifier_key</key><string>good</string></dict>"
                                  "<dict><key>identifier_key</key><string>linked</string></dict>"
                                  "<dict><key>identifier_key</key><string>srclinked</string></dict>"
                                  "<dict><key>identifier_key</key><string>deep</string></dict>"
                                  "<dict><key>identifier_key</key><string>..</string></dict>"
                                  "<dict><key>identifier_key</key><string>../victim</string></dict>"
                                  "<dict><key>identifier_key</key><integer>7</integer></dict>"
                                  "<string>no record</string>"
                                  "</array></dict>"));
    // A notebook whose pages lead out or are too much.
    const QString good = notes + "/good";
    StoreFixture::writeText(good + "/info.plist",
                            info("<string>linked</string><string>../../victim/v</string>"
                                 "<string>climbs</string><string>huge</string>"
                                 "<string>nested</string><integer>42</integer><dict/>"));
    link(outside + "/secret.json", good + "/linked.json");
    StoreFixture::writeText(
        good + "/climbs.json",
        R"({"background":"../../../picture.png","backgroundName":"../picture.png","widgets":[)"
        R"({"className":"PhotoWidgetData","center":"{1, 1}","size":"{9, 9}","photoName":"../../victim/keep.txt"},)"
        R"({"className":"TextWidgetData","center":[1],"size":"x","textName":"/etc/passwd"},)"
        R"({"className":"RecordWidgetData","recordPath":"..","title":7},)"
        R"({"className":7},"text",null,[[[]]]]})");
    for (const QString &name : {good + "/huge.json", good + "/src/big.plist"}) {
      QFile huge(name);
      QDir().mkpath(QFileInfo(name).path());
      QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(3) << 30)); // sparse
    }
    StoreFixture::writeText(
        outside + "/text.plist",
        plist("<array><dict><key>text</key><string>secret</string></dict></array>"));
    link(outside + "/text.plist", good + "/src/linked.plist");
    StoreFixture::writeText(good + "/nested.json", nested("[", "]", 100000));
    QDir().mkpath(good + "/src");
    // Pictures whose headers declare enormous sizes.
    StoreFixture::writeText(good + "/src/sketchImage_climbs", "P6\n20000 20000\n255\n");
    StoreFixture::writeText(good + "/src/thumb_climbs", "P5\n9000 10\n255\nxxxx");
    link(outside + "/picture.png", good + "/src/thumb_linked");
    link(outside + "/picture.png", good + "/src/sketchImage_linked");
    // A notebook folder that is a link out, and one whose resource folder is.
    link(outside + "/victim", notes + "/linked");
    StoreFixture::writeText(notes + "/srclinked/info.plist", info("<string>s</string>"));
    StoreFixture::writeText(notes + "/srclinked/s.json", R"({"widgets":[]})");
    link(outside + "/victim", notes + "/srclinked/src");
    // Property lists nested past the limit, as a page list and a widget's text.
    StoreFixture::writeText(notes + "/deep/info.plist", plist(nested("<array>", "</array>", 5000)));
    const QMap<QString, QByteArray> before = snapshot(outside);

    QStringList logged;
    {
      MessageLog log;
      MessageLog::lines().clear();
      NoteBookManager &manager = NoteBookManager::sharedNoteBookManager();
      manager.initData();
      for (const NoteBookPtr &book : manager.allBook()) {
        book->currentPage();
        book->coverPath();
        for (int index = 0; index < book->pageCount(); ++index) {
          const std::unique_ptr<NotePage> page = book->pageAtIndex(index);
          if (!page)
            continue;
          page->widgets();
          page->sketchImage();
          page->pageThumb();
          page->setPageEdited(true);
          page->save();
        }
        NotePage fresh(book.get(), book->newPageIdentifier());
        book->addPage(fresh);
        book->removepageAtIndex(0);
      }
      // Text widgets' files, as a text box reads them.
      for (const char *name : {"big.plist", "linked.plist"})
        QVERIFY(StyledText::read(good + "/src/" + name).runs.isEmpty());
      manager.doSave();
      while (manager.count() > 0)
        manager.removeBookAtIndex(0);
      logged = MessageLog::lines();
    }

    QCOMPARE(snapshot(outside), before);
    const QRegularExpression storeLine(QStringLiteral("\\(\\d+\\): .+: \\S+ -?\\d+ "));
    for (const QString &line : std::as_const(logged))
      QVERIFY2(storeLine.match(line).hasMatch(), qPrintable(line));
    const QString all = logged.join('\n');
    for (const char *refusal : {"read: not a plain file", "read: too large", "picture: too large",
                                "catalogue: entry skipped", "page: parse"})
      QVERIFY2(all.contains(QLatin1String(refusal)), refusal);
  }
};

QUILL_TEST(HostileNotesFolderTest)
#include "HostileNotesFolderTest.moc"
