#include "AddVideoController.h"

#include "NotePageController.h"
#include "NotePageView.h"
#include "VideoWidget.h"
#include "media/ImagePickerController.h"
#include "sketch/PopoverItem.h"

#include <QFile>
#include <QUrl>

AddVideoController::AddVideoController(NotePageController *editor, QObject *parent)
    : QObject(parent), m_editor(editor) {}

void AddVideoController::imagePickerController(ImagePickerController *picker,
                                               const QVariantMap &info) {
  const QUrl movie = info.value(QStringLiteral("UIImagePickerControllerMediaURL")).toUrl();
  const bool recorded = picker->sourceType() == ImagePickerController::SourceType::Camera;
  // Closing the popover lets the picker, and this controller with it, go later.
  PopoverItem::sharedPopover()->dismiss(true);
  if (movie.isEmpty())
    return;
  placeVideo(m_editor, movie);
  // The camera's file was made for this widget alone, which has its own copy now.
  if (recorded && movie.isLocalFile())
    QFile::remove(movie.toLocalFile());
}

void AddVideoController::imagePickerControllerDidCancel(ImagePickerController *) {
  PopoverItem::sharedPopover()->dismiss(true);
}

VideoWidget *AddVideoController::placeVideo(NotePageController *editor, const QUrl &url) {
  NotePageView *page = editor ? editor->pageView() : nullptr;
  if (!page)
    return nullptr;
  if (page->isReadOnly())
    page->setReadOnly(false);
  auto *widget = new VideoWidget(kFrame);
  widget->setPlayerContentURL(url);
  page->addWidget(widget);
  page->setActiveWidget(widget);
  return widget;
}
