/*
 * Reads, holds and writes one notebook page. The constructor first recovers any half-finished
 * staged write, then parses the page JSON into background fields and a list of stored records.
 * Each record keeps its original text, plus a parsed WidgetData when its kind is known. Edits
 * arrive through setWidgets or setRecordTexts and the edited and sketchChanged flags. save shows
 * the order of calls: saveJob turns pending work into a PageSaveJob of plain values, job.run
 * writes it, and applySaveResult clears flags and posts file-change notifications. Every path
 * comes from homeFilePath or pathInFolder and is empty when the notebook is missing or the
 * identifier fails isPlainFileName.
 */
#include "NotePage.h"

#include "FileChangeNotification.h"
#include "JsonElementTexts.h"
#include "NoteBook.h"
#include "NoteBookManager.h"
#include "StoreFiles.h"
#include "StoredPicture.h"
#include "WidgetData.h"
#include "common/DiagnosticLog.h"
#include "common/FolderPaths.h"
#include "common/StagedWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Keys of the page file's top-level object; pageFileData writes the widgets key by hand, so that
// text must match kWidgets.
const QString kBackground = QStringLiteral("background");
const QString kBackgroundName = QStringLiteral("backgroundName");
const QString kWidgets = QStringLiteral("widgets");
} // namespace

NotePage::NotePage(NoteBook *book) : notebook(book) {}

NotePage::NotePage(NoteBook *book, const QString &identifier) : notebook(book), id(identifier) {
  // Without a notebook, or with an identifier that fails isPlainFileName, nothing is read and the
  // page stays empty.
  if (!notebook || !isPlainFileName(id))
    return;
  // Recovery runs before the read, given the commit marker and the three files a save stages, so
  // the page file read next is never a half-committed one.
  StagedWrite::recover(commitMarkerPath(), {dataPath(), sketchImagePath(), journalMarkPath()});
  // Reading makes no folders; a page never saved simply has no file.
  const QString home = NoteBookManager::homeForBook(*notebook);
  if (QByteArray json; !home.isEmpty() && StoreFiles::readFile(home + "/" + id + ".json", &json))
    initDataWithJsonString(json);
  // Only a page with neither a stored name nor a stored path takes the notebook's background name.
  if (bgName.isEmpty() && bgPath.isEmpty())
    bgName = notebook->pageBackgroundName(id);
}

NotePage::~NotePage() = default;

void NotePage::initDataWithJsonString(const QByteArray &json) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  if (document.isObject()) {
    initDataWithJsonText(json, document.object());
    return;
  }
  // Empty input is a page never written and is not logged; other non-object text is logged with
  // the parser's error code, then the page is cleared.
  if (!json.isEmpty())
    QUILL_LOG_ERROR("page: parse", "json", error.error, "page " + id + ": " + error.errorString());
  bgPath.clear();
  bgName.clear();
  stored.clear();
  heldSketch = QImage();
}

void NotePage::initDataWithDictionary(const QJsonObject &object) {
  bgPath = object.value(kBackground).toString();
  bgName = object.value(kBackgroundName).toString();
  // A name failing isPlainFileName is dropped so it is never joined to the resource folder as a
  // path.
  if (!bgName.isEmpty() && !isPlainFileName(bgName)) {
    QUILL_LOG_ERROR("page: background name", "json", 0, "not a plain file name: " + bgName);
    bgName.clear();
  }
  QList<QByteArray> texts;
  for (const QJsonValue &value : object.value(kWidgets).toArray())
    texts.append(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
  setRecordTexts(texts);
  // Records of unknown kind stay in stored with a null record, so they are written back but never
  // returned by widgets(); only their className is logged.
  for (const StoredRecord &entry : stored) {
    if (!entry.record)
      QUILL_LOG_ERROR("page: widget record of no known kind, kept as it is", "json", 0,
                      QJsonDocument::fromJson(entry.text).object().value("className").toString());
  }
}

void NotePage::initDataWithJsonText(const QByteArray &json, const QJsonObject &object) {
  initDataWithDictionary(object);
  // The records as they stand in the file, so that they are written back unchanged.
  const QList<QByteArray> texts = jsonArrayElementTexts(json, QLatin1String("widgets"));
  // Texts are swapped in only when the counts agree, so each lands on the record parsed from it;
  // otherwise the compact re-serialized texts from initDataWithDictionary stay.
  if (texts.size() == qsizetype(stored.size())) {
    for (size_t i = 0; i < stored.size(); ++i)
      stored[i].text = texts[qsizetype(i)];
  }
}

std::vector<WidgetDataPtr> NotePage::widgets() const {
  std::vector<WidgetDataPtr> records;
  for (const StoredRecord &entry : stored) {
    if (entry.record)
      records.push_back(entry.record);
  }
  return records;
}

void NotePage::setWidgets(const std::vector<WidgetDataPtr> &widgets) {
  stored.clear();
  for (const WidgetDataPtr &record : widgets) {
    // A null record, or one whose dictionaryData is empty, is dropped and so disappears from the
    // page on the next save.
    const QJsonObject object = record ? record->dictionaryData() : QJsonObject();
    if (!object.isEmpty())
      stored.push_back({record, QJsonDocument(object).toJson(QJsonDocument::Compact)});
  }
}

void NotePage::setRecordTexts(const QList<QByteArray> &texts) {
  stored.clear();
  stored.reserve(size_t(texts.size()));
  for (const QByteArray &text : texts) {
    const QJsonObject object = QJsonDocument::fromJson(text).object();
    // Every text is kept, even when widgetWithData yields no record for it.
    stored.push_back({WidgetData::widgetWithData(object), text});
  }
}

QList<QByteArray> NotePage::recordTexts() const {
  QList<QByteArray> texts;
  texts.reserve(qsizetype(stored.size()));
  for (const StoredRecord &entry : stored)
    texts.append(entry.text);
  return texts;
}

QByteArray NotePage::pageFileData(const QList<QByteArray> &recordTexts) const {
  QJsonObject object;
  // Example: name "p1_bg" and one record {"a":1} give {"backgroundName":"p1_bg"}; its closing
  // brace is chopped and the result is {"backgroundName":"p1_bg","widgets":[{"a":1}]}.
  if (!bgPath.isEmpty())
    object.insert(kBackground, bgPath);
  if (!bgName.isEmpty())
    object.insert(kBackgroundName, bgName);
  QByteArray data = QJsonDocument(object).toJson(QJsonDocument::Compact);
  if (recordTexts.isEmpty())
    return data;
  // Keys are written in sorted order, so "widgets" comes last, as QJsonDocument would write it.
  data.chop(1);
  // With no background fields the chopped text is just "{", so no comma goes before the widgets
  // key.
  if (!object.isEmpty())
    data += ',';
  data += "\"widgets\":[" + recordTexts.join(',') + "]}";
  return data;
}

QString NotePage::dataPath() const {
  return homeFilePath(QStringLiteral(".json"));
}

QString NotePage::sketchImagePath() const {
  if (!notebook || !isPlainFileName(id))
    return {};
  return StoreFiles::pathInFolder(notebook->resourcePath(), QLatin1String("sketchImage_") + id);
}

QString NotePage::thumbImagePath() const {
  return notebook ? thumbImagePath(*notebook, id) : QString();
}

QString NotePage::thumbImagePath(const NoteBook &book, const QString &identifier) {
  if (!isPlainFileName(identifier))
    return {};
  return StoreFiles::pathInFolder(book.resourcePath(), QLatin1String("thumb_") + identifier);
}

int NotePage::index() const {
  return notebook ? notebook->indexOfPage(*this) : NoteBook::NotFound;
}

QString NotePage::commitMarkerPath() const {
  return homeFilePath(QStringLiteral(".commit"));
}

QString NotePage::journalPath() const {
  return homeFilePath(QStringLiteral(".journal"));
}

QString NotePage::journalMarkPath() const {
  return homeFilePath(QStringLiteral(".journaled"));
}

// Shared by the page file, commit marker and journal paths: identifier "p7" with ".json" gives
// "p7.json" in the notebook's home folder.
QString NotePage::homeFilePath(const QString &suffix) const {
  if (!notebook || !isPlainFileName(id))
    return {};
  return StoreFiles::pathInFolder(notebook->homePath(), id + suffix);
}

QImage NotePage::sketchImage() const {
  if (!heldSketch.isNull())
    return heldSketch;
  const QImage picture = StoredPicture::read(sketchImagePath(), sketchLayerSize);
  // Mutable so this const read can record it: the file should hold twice the layer size, 1514 x
  // 1820 pixels; a null read leaves the flag false.
  storedSketchMisfit = !picture.isNull() && picture.size() != (sketchLayerSize * 2).toSize();
  return picture;
}

QImage NotePage::pageThumb() const {
  return StoredPicture::read(thumbImagePath());
}

bool NotePage::setPageThumb(const QImage &thumb) {
  const QString path = thumbImagePath();
  if (path.isEmpty())
    return false;
  if (thumb.isNull())
    return StoreFiles::removeFile(path);
  if (!StoredPicture::writeJpeg(path, thumb))
    return false;
  // Only a successful write is announced, as an add in this notebook.
  postFileChanged(kFileMethodAdd, path, notebook->identifier(), this);
  return true;
}

bool NotePage::thumbCached() const {
  const QString path = thumbImagePath();
  return !path.isEmpty() && QFileInfo::exists(path);
}

bool NotePage::isInResourceFolder(const QString &path) const {
  const QString folder = notebook ? notebook->resourcePath() : QString();
  // cleanPath folds ".." before the prefix test and the remainder must pass isPlainFileName, so
  // with folder "/n/src", "/n/src/a/../b.jpg" becomes "/n/src/b.jpg" and passes, while
  // "/n/src/a/b.jpg" does not.
  const QString clean = QDir::cleanPath(path);
  return !folder.isEmpty() && clean.startsWith(folder + QLatin1Char('/')) &&
         isPlainFileName(clean.mid(folder.size() + 1));
}

std::optional<PdfBackground> NotePage::pdfBackground() const {
  return PdfBackground::fromBackgroundName(bgName);
}

QString NotePage::backgroundPicturePath() const {
  if (!notebook || pdfBackground())
    return {};
  // A stored path is trusted only inside the notebook's resource folder.
  if (isInResourceFolder(bgPath) && QFileInfo::exists(bgPath))
    return bgPath;
  // Unlike backgroundImage, this never copies a file or changes bgPath or bgName.
  const QString named = StoreFiles::pathInFolder(notebook->resourcePath(), bgName);
  if (!named.isEmpty() && QFileInfo::exists(named))
    return named;
  return notebook->backgroundForPage(index());
}

QImage NotePage::backgroundImage() {
  if (!notebook || pdfBackground())
    return {};
  // A stored path is trusted only inside the notebook's resource folder.
  if (isInResourceFolder(bgPath)) {
    const QImage picture = StoredPicture::read(bgPath);
    if (!picture.isNull())
      return picture;
  }
  const QString folder = notebook->resourcePath();
  if (const QString named = StoreFiles::pathInFolder(folder, bgName); !named.isEmpty()) {
    bgPath = named;
    const QImage picture = StoredPicture::read(named);
    if (!picture.isNull())
      return picture;
  }
  // Last resort: the notebook's background for this page's index, copied once into the resource
  // folder under its own file name; recording it in bgPath lets later calls read the copy
  // directly.
  const QString source = notebook->backgroundForPage(index());
  const QImage picture = StoredPicture::read(source);
  const QString name = QFileInfo(source).fileName();
  const QString copy = StoreFiles::pathInFolder(folder, name);
  if (picture.isNull() || copy.isEmpty())
    return picture;
  if (!QFileInfo::exists(copy)) {
    // A failed copy still returns the picture but leaves the fields unchanged, so the next call
    // tries again.
    if (!StoreFiles::copyFile(source, copy))
      return picture;
    postFileChanged(kFileMethodAdd, copy, notebook->identifier(), this);
  }
  bgPath = copy;
  bgName = name;
  return picture;
}

bool NotePage::setBackground(const QImage &image) {
  if (!notebook || !isPlainFileName(id))
    return false;
  const QString name = id + QLatin1String("_bg");
  const QString path = StoreFiles::pathInFolder(notebook->resourcePath(), name);
  // The fields change only after a successful write, which keeps the old background on failure.
  if (!StoredPicture::writeJpeg(path, image))
    return false;
  bgName = name;
  bgPath = path;
  return true;
}

void NotePage::cleanData() {
  const QString folder = notebook ? notebook->resourcePath() : QString();
  QStringList paths;
  // Paths are gathered first, then each is removed and announced as a delete; names giving no path
  // in the resource folder are skipped.
  for (const WidgetDataPtr &record : widgets()) {
    for (const QString &name : record->resourceFileNames()) {
      const QString path = StoreFiles::pathInFolder(folder, name);
      if (!path.isEmpty())
        paths.append(path);
    }
  }
  for (const QString &path : paths) {
    StoreFiles::removeFile(path);
    postFileChanged(kFileMethodDelete, path, notebook->identifier(), this);
  }
}

PageSaveJob NotePage::saveJob() {
  PageSaveJob job;
  if (!notebook)
    return job;
  if (edited) {
    job.pagePath = dataPath();
    job.pageData = pageFileData(recordTexts());
    job.pageUnwritable = job.pagePath.isEmpty();
  }
  // Only heldSketch is written, so a sketch flag without a held picture adds no sketch part.
  if (sketchChanged && !heldSketch.isNull()) {
    job.sketchPath = sketchImagePath();
    job.sketch = heldSketch;
    job.pageUnwritable = job.pageUnwritable || job.sketchPath.isEmpty();
  }
  // A wanted part with no path returns the job without commit marker or catalogue.
  if (job.pageUnwritable) {
    QUILL_LOG_ERROR("page save: no folder for the page", "page", 0, id);
    return job;
  }
  if (!edited && !sketchChanged)
    return job;
  job.commitMarker = commitMarkerPath();
  // The edit date is set before catalogueData is called, and the catalogue travels in the same job
  // as the page.
  notebook->setLatestEditDate(QDateTime::currentDateTimeUtc());
  job.cataloguePath = NoteBookManager::cataloguePath();
  job.catalogueData = NoteBookManager::sharedNoteBookManager().catalogueData();
  return job;
}

void NotePage::applySaveResult(const PageSaveJob &job, const PageSaveJob::Result &result) {
  // Flags are cleared only for parts the job contained and only when the page part succeeded, so a
  // failed save keeps them for the next attempt.
  if (result.pageSaved) {
    if (!job.pagePath.isEmpty())
      edited = false;
    if (!job.sketchPath.isEmpty()) {
      sketchChanged = false;
      storedSketchMisfit = false;
      heldSketch = QImage();
    }
  }
  const QString book = notebook ? notebook->identifier() : QString();
  for (const QString &path : result.written) {
    // The catalogue is not announced as a file of this notebook.
    if (path != job.cataloguePath)
      postFileChanged(kFileMethodAdd, path, book, this);
  }
  for (const QString &path : result.deleted)
    postFileChanged(kFileMethodDelete, path, book, this);
}

bool NotePage::save() {
  // Nothing can be written without a notebook, so this reports success only when nothing was
  // pending.
  if (!notebook)
    return !edited && !sketchChanged;
  const PageSaveJob job = saveJob();
  const PageSaveJob::Result result = job.run();
  applySaveResult(job, result);
  return result.complete;
}
