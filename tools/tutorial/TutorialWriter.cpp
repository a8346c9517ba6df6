/*
 * Builds the tutorial notebook and installs it as the resource folder's Notes_EN tree. write()
 * points the app's home folder at a temporary folder and initialises the notebook catalogue there.
 * It adds one book, then fills each page from TutorialPages via writePage. writePage stores the
 * widget records and their files, a sketch layer and a thumbnail from PageThumbnail. After the
 * catalogue saves, the notes folder is copied into a staging folder that replaces Notes_EN. Widget
 * file names come from a counter member, so every run names the files the same way.
 */
#include "TutorialWriter.h"

#include "ArtworkImage.h"
#include "InkPainter.h"
#include "PageThumbnail.h"
#include "TutorialPages.h"
#include "TutorialPhoto.h"

#include "common/AtomicFile.h"
#include "common/FolderPaths.h"
#include "common/Identifiers.h"
#include "store/EmojiWidgetData.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/NotePage.h"
#include "store/PhotoWidgetData.h"
#include "store/StyledText.h"
#include "store/TextWidgetData.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

namespace {
const QString kTutorialIdentifier = "com.morvel.notebook.tutorial";
const QString kTutorialName = "Quill Tutorial";
const QString kTutorialTemplate = "Dotted";
// Widget files are named by creation time; fixed times keep the output stable.
constexpr qint64 kFirstFileTime = 1765400000;

// Copies the folder tree, every file written atomically.
bool copyTree(const QString &from, const QString &to) {
  // Walks files only, in all subfolders. The target keeps each file's path relative to from: with
  // from "/h/Notes", "/h/Notes/b/p.png" goes to to + "/b/p.png".
  QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString source = files.next();
    const QString target = to + source.mid(from.size());
    QFile file(source);
    // The first failure returns false and leaves a partial copy; write() then stops before
    // replacing Notes_EN.
    if (!QDir().mkpath(QFileInfo(target).path()) || !file.open(QIODevice::ReadOnly) ||
        !writeFileAtomically(target, file.readAll()))
      return false;
  }
  return true;
}
} // namespace

TutorialWriter::TutorialWriter(const QString &resourceFolder)
    : m_resources(resourceFolder), m_nextName(kFirstFileTime) {}

QString TutorialWriter::nextFileName() {
  // Returns the current number and then increments it, so the first widget gets kFirstFileTime and
  // each later one the next integer.
  return QString::number(m_nextName++);
}

bool TutorialWriter::write() {
  // The scratch home lives only as long as this call, so its contents must be copied out before
  // return.
  QTemporaryDir home;
  if (!home.isValid())
    return false;
  // Both folders are set before the catalogue is initialised.
  setHomeFolder(home.path());
  setResourceFolder(m_resources);
  NoteBookManager &catalogue = NoteBookManager::sharedNoteBookManager();
  catalogue.initData();

  auto book = std::make_shared<NoteBook>(kTutorialIdentifier);
  book->setName(kTutorialName);
  book->setTemplateName(kTutorialTemplate);
  // A failed add, or a book with no cover image, ends the run before any page is written.
  if (!catalogue.addNoteBook(book) || book->bookCover().isNull())
    return false;
  catalogue.setEditingNote(book);

  const QList<TutorialPages::Page> pages = TutorialPages::pages();
  for (int i = 0; i < pages.size(); ++i) {
    // Stable page identifiers: 32 hex digits like the editor's, from a fixed text.
    NotePage page(book.get(),
                  md5StringOfString(kTutorialIdentifier + "/page/" + QString::number(i + 1)));
    if (!book->addPage(page) || !writePage(*book, page, pages.at(i)))
      return false;
  }
  if (!catalogue.doSave())
    return false;

  // Writing to a staging folder first means a failed copy leaves the existing Notes_EN as it was.
  const QString staging = m_resources + "/Notes_EN.new";
  QDir(staging).removeRecursively();
  if (!copyTree(NoteBookManager::notesFolder(), staging))
    return false;
  const QString target = m_resources + "/Notes_EN";
  QDir(target).removeRecursively();
  return QDir().rename(staging, target);
}

bool TutorialWriter::writePage(NoteBook &book, NotePage &page, const TutorialPages::Page &content) {
  const QString resources = book.resourcePath();
  // Taken before the background path is cleared, for the thumbnail rendered below.
  const QImage background = page.backgroundImage();
  // Only the name inside "src" is kept: an absolute path would point into
  // this machine's scratch folder.
  page.setBackgroundPath(QString());

  std::vector<WidgetDataPtr> widgets;
  QList<QImage> photos;
  for (const TutorialPages::Photo &photo : content.photos) {
    // Photos are painted at twice their point size: a 340 by 255 frame gets a 680 by 510 image.
    // The same image is also used for the thumbnail.
    const QImage picture = TutorialPhoto::paint(photo.motif, (photo.size * 2).toSize());
    auto record = std::make_shared<PhotoWidgetData>();
    record->setPhotoName(nextFileName());
    record->setCenter(photo.center);
    record->setSize(photo.size);
    record->setRotate(photo.rotate);
    if (!ArtworkImage::writePng(picture, resources + "/" + record->photoName()))
      return false;
    widgets.push_back(record);
    photos << picture;
  }
  for (const TutorialPages::TextBox &box : content.texts) {
    StyledText styled;
    for (const TutorialPages::TextRun &run : box.runs)
      styled.append({run.text, QGuiApplication::font().family(), run.pointSize, run.color});
    auto record = std::make_shared<TextWidgetData>();
    record->setTextName(nextFileName());
    record->setText(styled.plainText());
    QFont font = QGuiApplication::font();
    // The widget's plain font and colour come from the last run, so every box needs at least one
    // run; every box built in TutorialPages has one.
    font.setPointSizeF(box.runs.last().pointSize);
    record->setFont(font);
    record->setTextColor(box.runs.last().color);
    // The frame height comes from the same layout PageThumbnail draws, so the stored frame and the
    // thumbnail agree.
    record->setFrame(QRectF(box.topLeft, QSizeF(box.width, PageThumbnail::boxHeight(box))));
    if (!styled.write(resources + "/" + record->styledTextFileName()))
      return false;
    widgets.push_back(record);
  }

  for (const TutorialPages::Sticker &sticker : content.stickers) {
    auto record = std::make_shared<EmojiWidgetData>();
    // Stickers store only an index and placement; no file is written for them.
    record->setEmojiIndex(sticker.number);
    record->setCenter(sticker.center);
    record->setSize(QSizeF(44, 44));
    widgets.push_back(record);
  }

  QImage sketch = ArtworkImage::blank(NotePage::sketchLayerSize, 2, false);
  // A page without a sketch lambda keeps the blank layer.
  if (content.sketch) {
    QPainter painter(&sketch);
    content.sketch(painter);
  }
  page.setWidgets(widgets);
  page.setSketchImage(sketch);
  page.setSketched(true);
  page.setPageEdited(true);
  // Sticker artwork is read from the resource folder m_resources, not from the book's resource
  // path.
  const QImage thumb = PageThumbnail::render(background, content, photos, sketch, m_resources);
  if (!page.save() || !page.setPageThumb(thumb))
    return false;
  // The editor writes sketches fast; shipped ones are packed as tightly as
  // PNG allows (the same picture, a fraction of the bytes).
  return ArtworkImage::writePng(QImage(page.sketchImagePath()), page.sketchImagePath());
}
