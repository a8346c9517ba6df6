/*
 * Decides whether a page needs saving, and builds and applies its save jobs. recordRead is called
 * once per record in page order, then pageRead stores the page file as it was read. needSave and
 * prepare rebuild the page file from recordTexts and compare it with that stored copy. prepare
 * pushes the records and sketch into the NotePage and numbers each widget as a file owner in
 * m_saving. apply uses those numbers to tell widgets their files were saved, and clears the edit
 * flags only when the page was saved.
 */
#include "PageSaveState.h"

#include "NoteBookWidget.h"
#include "NotePageView.h"
#include "common/ViewHelpers.h"
#include "sketch/SketchView.h"
#include "store/NoteBook.h"
#include "store/NotePage.h"
#include "store/WidgetData.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

PageSaveState::PageSaveState(NotePageView *page) : m_page(page) {}

void PageSaveState::clear() {
  m_read.clear();
  m_saving.clear();
}

void PageSaveState::recordRead(NoteBookWidget *widget, const QByteArray &keptText) {
  m_read.append({widget, keptText});
}

void PageSaveState::pageRead() {
  // This snapshot lets later rebuilds that produce the same bytes count as unchanged.
  m_storedPageData = pageFileData();
}

bool PageSaveState::needSave() const {
  const NotePage *page = m_page->notePage();
  if (!page)
    return false;
  // Because || stops at the first true value, the page file is rebuilt only when every other check
  // is false.
  return m_page->pageEdited() || m_page->sketched() || widgetFilesChanged() ||
         page->storedSketchMisfits() || !page->thumbCached() || pageFileData() != m_storedPageData;
}

bool PageSaveState::widgetFilesChanged() const {
  const QList<NoteBookWidget *> &widgets = m_page->widgets();
  return std::any_of(widgets.cbegin(), widgets.cend(),
                     [](const NoteBookWidget *widget) { return widget->filesChanged(); });
}

QList<QByteArray> PageSaveState::recordTexts() const {
  const QList<NoteBookWidget *> &widgets = m_page->widgets();
  // A kept record stays just above the widget that was below it when the page
  // was read, or at the bottom when none of those is left.
  QHash<const NoteBookWidget *, QList<QByteArray>> keptAbove;
  const NoteBookWidget *below = nullptr;
  // Widgets that were read but are no longer on the page are skipped, and their records are
  // dropped. For example, read order A, X, B, Y (X and Y kept texts) with B deleted gives A, X, Y:
  // Y attaches above A.
  for (const ReadRecord &read : m_read) {
    if (read.widget && widgets.contains(read.widget.data()))
      below = read.widget;
    else if (!read.keptText.isEmpty())
      keptAbove[below].append(read.keptText);
  }
  // Kept texts read before any widget that is still present are stored under null and come first.
  QList<QByteArray> texts = keptAbove.value(nullptr);
  for (const NoteBookWidget *widget : widgets) {
    // A widget whose record is missing or has an empty dictionary adds no text of its own.
    if (const WidgetDataPtr record = widget->data()) {
      const QJsonObject object = record->dictionaryData();
      if (!object.isEmpty())
        texts.append(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    texts.append(keptAbove.value(widget));
  }
  return texts;
}

QByteArray PageSaveState::pageFileData() const {
  const NotePage *page = m_page->notePage();
  return page ? page->pageFileData(recordTexts()) : QByteArray();
}

QImage PageSaveState::thumbnail() const {
  // A fifth of the page; the store scales the snapshot down as it encodes it, off the main thread.
  QImage snapshot = imageFromView(m_page);
  // Dividing the ratio by 0.2 multiplies it by 5. A 1000 by 1500 pixel snapshot at ratio 1 then
  // reports 200 by 300 points.
  snapshot.setDevicePixelRatio(snapshot.devicePixelRatio() / 0.2);
  return snapshot;
}

PageSaveJob PageSaveState::prepare() {
  // Owners left from an earlier prepare are dropped, so owner numbers always refer to this job.
  m_saving.clear();
  NotePage *page = m_page->notePage();
  if (!page)
    return {};
  const QList<QByteArray> texts = recordTexts();
  const QByteArray data = page->pageFileData(texts);
  const QString folder = page->book() ? page->book()->resourcePath() : QString();
  // This is the same test that needSave uses for the page file. Setting the page's edited flag
  // makes saveJob write the page file.
  if (m_page->pageEdited() || widgetFilesChanged() || data != m_storedPageData) {
    page->setRecordTexts(texts);
    page->setPageEdited(true);
  }
  if (m_page->sketched() || page->storedSketchMisfits()) {
    page->setSketchImage(m_page->sketchView()->contentImage());
    page->setSketched(true);
  }
  PageSaveJob job = page->saveJob();
  for (NoteBookWidget *widget : m_page->widgets()) {
    // A widget's owner number is its index in m_saving. apply uses that index to find the widget.
    widget->addFilesToSave(job, int(m_saving.size()), folder);
    m_saving.append(widget);
  }
  // A thumbnail is made whenever anything is written, or when the page has no cached thumbnail.
  if (job.writesPage() || !job.widgetFiles.isEmpty() || !page->thumbCached()) {
    job.thumbPath = page->thumbImagePath();
    job.thumb = thumbnail();
  }
  job.filesToDelete = m_page->dataToClean();
  return job;
}

bool PageSaveState::apply(const PageSaveJob &job, const PageSaveJob::Result &result) {
  NotePage *page = m_page->notePage();
  if (!page)
    return false;
  page->applySaveResult(job, result);
  for (int owner : result.savedOwners) {
    // The bounds check and the QPointer guard skip owners that are out of range and widgets
    // deleted while the save ran.
    if (owner >= 0 && owner < m_saving.size() && m_saving[owner])
      m_saving[owner]->filesSaved();
  }
  m_saving.clear();
  if (!result.pageSaved)
    return false; // every flag stays set, so the next save tries again
  // The stored bytes change only when the job wrote the page file.
  if (!job.pagePath.isEmpty()) {
    m_storedPageData = job.pageData;
    m_page->setPageEdited(false);
  }
  if (!job.sketchPath.isEmpty())
    m_page->setSketched(false);
  return true;
}
