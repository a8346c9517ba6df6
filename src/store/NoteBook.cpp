/*
 * Keeps one notebook's state and its info file in step. The info map is read lazily into infoData;
 * page-list and current-page edits change that map, and saveData then rewrites the whole file.
 * When adding or removing pages, the old list is restored in memory if the write fails. Paths come
 * from NoteBookManager::homeForBook, and folders are made only when a path is asked for, never by
 * reading. Cover and background take the notebook's own values first and fall back to its
 * template; each file written or removed posts a change notice carrying the notebook's identifier.
 */
#include "NoteBook.h"

#include "BookTemplate.h"
#include "FileChangeNotification.h"
#include "NoteBookManager.h"
#include "NotePage.h"
#include "StoreFiles.h"
#include "StoredDictionary.h"
#include "StoredPicture.h"
#include "TemplateManager.h"
#include "UniqueIdentifier.h"
#include "common/DiagnosticLog.h"
#include "common/FolderPaths.h"
#include "common/Localization.h"
#include "common/PropertyList.h"
#include "common/UsageAnalytics.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {
const QString kPages = QStringLiteral("page_key");
const QString kCurrentPage = QStringLiteral("currentPage_key");
const QString kInfo = QStringLiteral("info");
const QString kPageBackgrounds = QStringLiteral("pageBackgrounds");

// Any non-string value, a missing one included, gives an empty string.
QString textOf(const QVariant &value) {
  return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// The identifiers of the page files in a notebook's folder, for an info file
// that could not be read. Page order is kept nowhere else, so the pages come
// in the order they were last saved (the oldest first), then by name.
QVariantList pagesOnDisk(const QString &home) {
  QFileInfoList files = QDir(home).entryInfoList({QStringLiteral("*.json")}, QDir::Files);
  std::stable_sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
    const QDateTime aSaved = a.lastModified(), bSaved = b.lastModified();
    return aSaved != bSaved ? aSaved < bSaved : a.fileName() < b.fileName();
  });
  QVariantList pages;
  for (const QFileInfo &file : files) {
    // chopped(5) removes the ".json" suffix; what is left must be a plain file name or the file is
    // skipped.
    const QString identifier = file.fileName().chopped(5);
    if (isPlainFileName(identifier))
      pages.append(identifier);
  }
  return pages;
}

void recordPageAmount(int count) {
  UsageAnalytics::shared().event(QStringLiteral("page_amount"),
                                 {{QStringLiteral("pageAmount"), QString::number(count)}});
}
} // namespace

NoteBook::NoteBook(const QString &identifier) : id(identifier) {}

NoteBook::NoteBook(const QVariantMap &record)
    : id(textOf(record.value(QStringLiteral("identifier_key")))),
      templateId(textOf(record.value(QStringLiteral("template_key")))),
      backgroundFile(textOf(record.value(QStringLiteral("background_key")))) {
  // storedName stays unset unless the record holds a string, so name() falls back to the localised
  // default.
  const QVariant name = record.value(QStringLiteral("notename_key"));
  if (name.typeId() == QMetaType::QString)
    storedName = name.toString();
  const QVariant date = record.value(QStringLiteral("editDate_key"));
  if (date.typeId() == QMetaType::QDateTime)
    editDate = date.toDateTime();
}

NoteBook::~NoteBook() = default;

QString NoteBook::name() const {
  return storedName ? *storedName : localizedString(QStringLiteral("Quill"));
}

const QVariantMap &NoteBook::info() const {
  if (infoData)
    return *infoData;
  // Reading makes no folders: a notebook without files simply has no pages.
  const QString home = NoteBookManager::homeForBook(*this);
  // A notebook without a usable home gets an empty map, cached so the lookup is not repeated.
  if (home.isEmpty())
    return infoData.emplace();
  const QString path = home + QLatin1String("/info.plist");
  const StoredDictionary file = StoredDictionary::read(path, kPages);
  infoData = file.value;
  // When unreadable, the pages are rebuilt from the .json files on disk and the record from this
  // object's own fields; with no page files found, kPages is left out.
  if (file.unreadable) {
    const QVariantList pages = pagesOnDisk(home);
    if (!pages.isEmpty())
      infoData->insert(kPages, pages);
    infoData->insert(kInfo, infoDictionary());
    // The unreadable file is kept beside it, so the rebuilt one may replace it.
    if (!file.keptPath.isEmpty() && PropertyList::write(path, *infoData))
      postFileChanged(kFileMethodAdd, path, id, this);
  }
  return *infoData;
}

QVariantMap &NoteBook::mutableInfo() {
  // Loads the file first, so infoData is set before it is dereferenced and edits start from the
  // stored content.
  info();
  return *infoData;
}

QString NoteBook::homePath() const {
  const QString home = NoteBookManager::homeForBook(*this);
  // The notes folder is confirmed first, so the home folder is made only inside an existing
  // parent; either failing gives an empty path.
  if (home.isEmpty() || confirmFileAtPath(NoteBookManager::notesFolder(), true).isEmpty())
    return {};
  return confirmFileAtPath(home, true);
}

QString NoteBook::infoPath() const {
  return StoreFiles::pathInFolder(homePath(), QStringLiteral("info.plist"));
}

QString NoteBook::resourcePath() const {
  const QString home = homePath();
  // A linked folder could lead anywhere: the notebook then has none.
  if (home.isEmpty() || QFileInfo(home + QLatin1String("/src")).isSymLink())
    return {};
  return confirmFileAtPath(home + QLatin1String("/src"), true);
}

QString NoteBook::coverPath() const {
  return StoreFiles::pathInFolder(resourcePath(), QStringLiteral("cover"));
}

QVariantList NoteBook::pageList() const {
  return info().value(kPages).toList();
}

void NoteBook::setPageList(const QVariantList &pages) {
  mutableInfo().insert(kPages, pages);
}

QString NoteBook::pageBackgroundName(const QString &identifier) const {
  // A missing name, or one that is not a plain file name, gives an empty string.
  const QString name = info().value(kPageBackgrounds).toMap().value(identifier).toString();
  return isPlainFileName(name) ? name : QString();
}

void NoteBook::setPageBackgroundNames(const QVariantMap &names) {
  QVariantMap all = info().value(kPageBackgrounds).toMap();
  // This insert merges the maps: identifiers already present take the new name, and the others
  // keep theirs.
  all.insert(names);
  mutableInfo().insert(kPageBackgrounds, all);
}

int NoteBook::pageCount() const {
  return int(pageList().size());
}

QString NoteBook::pageIdentifierAtIndex(int index) const {
  const QVariantList pages = pageList();
  if (index < 0 || index >= pages.size())
    return {};
  return textOf(pages.at(index));
}

std::unique_ptr<NotePage> NoteBook::pageWithIdentifer(const QString &identifier) {
  return std::make_unique<NotePage>(this, identifier);
}

std::unique_ptr<NotePage> NoteBook::pageAtIndex(int index) {
  if (index < 0 || index >= pageCount())
    return nullptr;
  return pageWithIdentifer(pageIdentifierAtIndex(index));
}

int NoteBook::indexOfPage(const NotePage &page) const {
  // A page without an identifier is not looked up, so an empty entry in the list cannot match it.
  if (page.identifier().isEmpty())
    return NotFound;
  const int index = int(pageList().indexOf(page.identifier()));
  return index < 0 ? NotFound : index;
}

QString NoteBook::newPageIdentifier() const {
  const QVariantList pages = pageList();
  const QString home = NoteBookManager::homeForBook(*this);
  // The predicate rejects a digest that is already listed or already has a page file in the home
  // folder.
  return uniqueSecondsDigest([&](const QString &digest) {
    return pages.contains(digest) || QFileInfo::exists(home + QLatin1Char('/') + digest + ".json");
  });
}

bool NoteBook::addPage(const NotePage &page) {
  return addPages({page.identifier()});
}

bool NoteBook::addPages(const QStringList &identifiers) {
  const QVariantList before = pageList();
  QVariantList pages = before;
  for (const QString &identifier : identifiers) {
    // A bad or repeated identifier, including a repeat within identifiers itself, rejects the
    // whole call before anything changes.
    if (!isPlainFileName(identifier) || pages.contains(identifier))
      return false;
    pages.append(identifier);
  }
  setPageList(pages);
  // On a failed write, the list in memory goes back to before, so memory and file agree.
  if (!saveData()) {
    setPageList(before);
    return false;
  }
  for (qsizetype i = 0; i < identifiers.size(); ++i)
    UsageAnalytics::shared().event(QStringLiteral("add_page"));
  recordPageAmount(pageCount());
  return true;
}

void NoteBook::movePageFromIndex(int from, int to) {
  QVariantList pages = pageList();
  if (from < 0 || to < 0 || from >= pages.size() || to >= pages.size())
    return;
  pages.move(from, to);
  setPageList(pages);
  int current = currentPage();
  // The current page follows its page. Example: moving 4 to 1 with current 2 gives 3; moving 1 to
  // 4 with current 3 gives 2; moving the current page itself carries it to the destination.
  if (to < from && to <= current && current < from)
    ++current;
  else if (from < to && from < current && current <= to)
    --current;
  else if (current == from)
    current = to;
  mutableInfo().insert(kCurrentPage, qint64(current));
  // Unlike adding or removing, a failed write here keeps the new order in memory.
  saveData();
}

void NoteBook::removepageAtIndex(int index) {
  if (index < 0 || index >= pageCount())
    return;
  // The shorter list is stored before any file goes: a failed write keeps the
  // page whole, and a stop in between leaves unlisted files, never a listed
  // page without its files.
  const std::unique_ptr<NotePage> page = pageAtIndex(index);
  const QVariantList before = pageList();
  const int current = currentPage();
  QVariantList pages = before;
  pages.removeAt(index);
  setPageList(pages);
  // A current page at or after the removed one moves back by one, and page 0 stays 0. Example:
  // removing index 2 with current 5 gives 4; with current 2 it gives 1.
  if (current != 0 && current >= index)
    mutableInfo().insert(kCurrentPage, qint64(current - 1));
  if (!saveData()) {
    setPageList(before);
    mutableInfo().insert(kCurrentPage, qint64(current));
    QUILL_LOG_ERROR("notebook: page not removed", "notebook", 0, "info file not written");
    return;
  }
  if (page)
    cleanDataForPage(*page);
  UsageAnalytics::shared().event(QStringLiteral("delete_page"));
  recordPageAmount(pageCount());
}

void NoteBook::cleanDataForPage(NotePage &page) {
  page.cleanData();
  // Empty paths are skipped, so no removal or notice is made for a file the page has no path for.
  for (const QString &path : {page.sketchImagePath(), page.thumbImagePath(), page.dataPath()}) {
    if (path.isEmpty())
      continue;
    StoreFiles::removeFile(path);
    postFileChanged(kFileMethodDelete, path, id, this);
  } // The journal and its mark stay on this device: they go unannounced.
  for (const QString &path : {page.journalPath(), page.journalMarkPath()}) {
    if (!path.isEmpty())
      StoreFiles::removeFile(path);
  }
}

int NoteBook::currentPage() const {
  const QVariant value = info().value(kCurrentPage);
  // A missing or non-integer value reads as 0; larger values are clamped into int range.
  if (value.typeId() != QMetaType::LongLong)
    return 0;
  return int(std::clamp<qint64>(value.toLongLong(), 0, INT_MAX));
}

void NoteBook::setCurrentPage(int index) {
  if (index == currentPage())
    return;
  mutableInfo().insert(kCurrentPage, qint64(std::max(index, 0)));
  saveData();
}

QString NoteBook::usableBackground() const {
  // An empty background passes through as empty; any other name that is not a plain file name is
  // logged and treated as unset.
  if (backgroundFile.isEmpty() || isPlainFileName(backgroundFile))
    return backgroundFile;
  QUILL_LOG_ERROR("notebook: background", "notebook", 0,
                  "not a plain file name: " + backgroundFile);
  return {};
}

std::unique_ptr<BookTemplate> NoteBook::bookTemplate() const {
  std::unique_ptr<BookTemplate> look;
  if (!templateId.isEmpty())
    look = TemplateManager::sharedTemplateManager().templateWithName(templateId);
  // An unset or unknown template name falls back to the default template.
  if (!look)
    look = TemplateManager::defaultTemplate();
  const QString background = usableBackground();
  if (!background.isEmpty()) {
    look->templateFileName = background;
    // A numbered series ("%i") has pictures for its first pages only; the
    // pages past its end keep the template's own page instead of a name no
    // file carries.
    if (!background.contains(QLatin1String("%i")))
      look->defaultFile = background;
  }
  if (!cover.isNull())
    look->setBookCover(cover);
  return look;
}

QString NoteBook::backgroundForPage(int index) const {
  const QString builtIn =
      StoreFiles::pathInFolder(BookTemplate::templateFolder(), usableBackground());
  // The notebook's own background file in the template folder wins when it exists. A name with
  // "%i" is taken literally here, so unless such a file exists the template picks the page's
  // picture.
  if (!builtIn.isEmpty() && QFileInfo::exists(builtIn))
    return builtIn;
  return bookTemplate()->backgroundForPage(index);
}

QImage NoteBook::bookCover() {
  if (!cover.isNull())
    return cover;
  const QString path = coverPath();
  if (path.isEmpty())
    return {};
  if (!QFileInfo::exists(path)) {
    const QString templateCover = bookTemplate()->bookCoverPath();
    // The template's cover is copied in once, so later reads come from the notebook's own file.
    if (templateCover.isEmpty() || !StoreFiles::copyFile(templateCover, path))
      return {};
    postFileChanged(kFileMethodAdd, path, id, this);
  }
  cover = StoredPicture::read(path);
  return cover;
}

bool NoteBook::setBookCover(const QImage &picture) {
  if (picture.isNull())
    return false;
  // The same image as the cached cover, by cacheKey, counts as already stored.
  if (picture.cacheKey() == cover.cacheKey())
    return true;
  // The cache only ever holds a stored cover, so a failed write can be retried.
  const QString path = coverPath();
  if (!StoredPicture::writePng(path, picture))
    return false;
  cover = picture;
  postFileChanged(kFileMethodAdd, path, id, this);
  return true;
}

QVariantMap NoteBook::infoDictionary() const {
  QVariantMap record{{QStringLiteral("notename_key"), name()},
                     {QStringLiteral("identifier_key"), id},
                     {QStringLiteral("pagecount_key"), qint64(pageCount())}};
  if (editDate.isValid())
    record.insert(QStringLiteral("editDate_key"), editDate);
  if (!templateId.isEmpty())
    record.insert(QStringLiteral("template_key"), templateId);
  if (!backgroundFile.isEmpty())
    record.insert(QStringLiteral("background_key"), backgroundFile);
  return record;
}

bool NoteBook::saveData() {
  // The copy of the record inside the info file is refreshed on every save; the catalogue's
  // rebuild from disk reads that copy.
  mutableInfo().insert(kInfo, infoDictionary());
  const QString path = infoPath();
  // An empty path means no usable home or a folder that could not be made; nothing is written
  // then.
  if (path.isEmpty() || !PropertyList::write(path, *infoData))
    return false;
  postFileChanged(kFileMethodAdd, path, id, this);
  return true;
}
