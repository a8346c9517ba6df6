/*
 * Sets up a throwaway home folder with a generated notebook catalogue and the app's real
 * navigation scene over the My notebooks screen. It gives tests helpers for pressing, holding and
 * dragging through the view while the animation clock is advanced by hand. The constructor points
 * the folder paths at the temporary home before anything reads them, and it writes the catalogue
 * before the shelf controller is made. wait keeps the animation and input clocks together, and
 * holdCover, holdAndDrag and waitForTransition are built on it. render snapshots the scene at
 * twice its point size.
 */
#include "ShelfFixture.h"

#include "common/FolderPaths.h"
#include "common/Identifiers.h"
#include "common/PropertyList.h"
#include "common/QNAlertCenter.h"
#include "common/UsageAnalytics.h"
#include "shelf/MyNotesViewController.h"
#include "shelf/QNBookCoverView.h"
#include "shell/QNNavigationController.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/TemplateManager.h"

#include <QDateTime>
#include <QDir>
#include <QPainter>
#include <QPointer>
#include <QTest>

void ShelfFixture::writeCatalogue(int count) {
  const QString notes = libraryPathWithName(QStringLiteral("Notes"));
  QDir().mkpath(notes);
  const QDateTime first(QDate(2026, 2, 3), QTime(9, 0), Qt::LocalTime);
  QVariantList notebooks;
  for (int i = 0; i < count; ++i) {
    // Identifiers come from the hash of the index, so a given count gives the same identifiers on
    // every run. Names are 1-based, and edit dates are one day apart.
    const QString identifier = QStringLiteral("com.quill.") + md5StringOfString(QString::number(i));
    notebooks.append(QVariantMap{{"notename_key", QStringLiteral("Notebook %1").arg(i + 1)},
                                 {"identifier_key", identifier},
                                 {"editDate_key", first.addDays(i)},
                                 {"pagecount_key", qint64(0)}});
  }
  PropertyList::write(notes + QStringLiteral("/NoteBooks.plist"),
                      QVariantMap{{"notebooks", notebooks}});
  // Reloads the manager from the file just written.
  NoteBookManager::sharedNoteBookManager().initData();
  // Each notebook with a home folder, as installed notebooks have.
  for (const NoteBookPtr &book : NoteBookManager::sharedNoteBookManager().allBook()) {
    if (count <= 20)
      book->saveData();
  }
}

ShelfFixture::ShelfFixture(int count) : scene(0, 0, 768, 1024), view(&scene) {
  // This comes first because the library and temporary paths below resolve under this home.
  setHomeFolder(home.path());
  QDir().mkpath(libraryPathWithName(QStringLiteral("Caches")));
  QDir().mkpath(temporaryPathWithName(QString()));
  setResourceFolder(QStringLiteral(QUILL_RESOURCE_DIR));
  UsageAnalytics::shared().setLogFile(
      libraryPathWithName(QStringLiteral("Caches/analytics.jsonl")));
  TemplateManager::sharedTemplateManager().initData();
  writeCatalogue(count);
  QNAlertCenter::sharedQNAlertCenter().setScene(&scene);
  shelf = new MyNotesViewController;
  navigation = new QNNavigationController(shelf);
  scene.addItem(navigation);
  navigation->setGeometry(0, 0, 768, 1024);
  view.setFrameShape(QFrame::NoFrame);
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.resize(768, 1024);
  view.setSceneRect(0, 0, 768, 1024);
  // viewWillAppear runs before the view is shown, and viewDidAppear only once the window is
  // exposed, as when a screen appears.
  navigation->viewWillAppear(false);
  view.show();
  (void)QTest::qWaitForWindowExposed(&view);
  navigation->viewDidAppear(false);
}

ShelfFixture::~ShelfFixture() {
  // The alert center is detached before scene.clear deletes the navigation controller and its
  // screens.
  QNAlertCenter::sharedQNAlertCenter().setScene(nullptr);
  scene.clear();
  UsageAnalytics::shared().setLogFile({});
}

QStringList ShelfFixture::catalogueNames() const {
  const QVariantMap file = PropertyList::read(NoteBookManager::cataloguePath()).toMap();
  QStringList names;
  for (const QVariant &record : file.value(QStringLiteral("notebooks")).toList())
    names.append(record.toMap().value(QStringLiteral("notename_key")).toString());
  return names;
}

void ShelfFixture::wait(int ms) {
  animations.advance(ms);
  input.wait(ms);
}

void ShelfFixture::holdCover(const QPointF &p) {
  // The cover's lift: its scale going to 1.2.
  constexpr int kLiftMs = 400;
  QPointer<QNBookCoverView> cover;
  for (QGraphicsItem *item : scene.items(p)) {
    // scene.items lists the topmost item first, so the cover drawn on top is taken. The QPointer
    // turns null if the cover is deleted during the hold.
    if ((cover = dynamic_cast<QNBookCoverView *>(item)))
      break;
  }
  if (!cover)
    qWarning("no cover at (%g, %g) to hold", p.x(), p.y());
  input.press(p);
  wait(QNBookCoverView::kHoldMs);
  // A test set to fail on unexpected warnings then reports the failed hold here rather than at
  // some later check.
  if (!cover || !cover->isHold())
    qWarning("the cover at (%g, %g) was not lifted", p.x(), p.y());
  wait(kLiftMs);
}

void ShelfFixture::holdAndDrag(const QPointF &from, const QPointF &to, int steps) {
  holdCover(from);
  // Each step is an even fraction of the way: 12 steps from (0, 0) to (120, 0) move 10 points
  // each, and the last lands on to.
  for (int i = 1; i <= steps; ++i)
    input.move(from + (to - from) * (qreal(i) / steps));
  input.release(to);
}

bool ShelfFixture::waitForTransition() {
  // At most 125 frames of 16 ms pass before it gives up.
  for (int elapsed = 0; navigation->isInTransition() && elapsed < 2000; elapsed += 16)
    wait(16);
  return !navigation->isInTransition();
}

QImage ShelfFixture::render() {
  QImage image(768 * 2, 1024 * 2, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(2);
  image.fill(Qt::white);
  QPainter painter(&image);
  // Renders the 768 by 1024 scene into the doubled image, so a scene point (x, y) lands on pixel
  // (2x, 2y).
  scene.render(&painter, QRectF(0, 0, 768, 1024), QRectF(0, 0, 768, 1024));
  painter.end();
  return image;
}
