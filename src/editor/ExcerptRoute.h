#pragma once

#include "NoteBookWidget.h"
#include "common/NotificationCenter.h"
#include "excerpt/QNDrawerViewController.h"

#include <QAbstractAnimation>
#include <QObject>
#include <QPointer>
#include <vector>

class NotePageController;

// The editor's side of clipping: the excerpt button opens the drawer (made on
// first use and kept), and clips handed over by notification become widgets.
// A picture ("WebviewExtractImageNotification") becomes a photo starting
// from where it was shown, a text ("WebviewExtractTextNotification") a
// 500-point-wide box starting at its position, a video
// ("WebviewExtractVideoNotification") a video widget holding the video's web
// address, titled with its page, starting at its position; each flies along an arc onto
// the middle of the page in 0.8 s while the drawer closes, and only when it
// lands is it added to the page shown then, undoably, as the active widget. A
// clip without content, or a video whose address is not an http(s) one, makes nothing. A web
// address tapped in a text box or a video's title of this editor, or a video's web page played
// ("TextLinkTappedNotification"), opens the drawer and is posted on as
// "ExcerptOpenWebURLNotification" for its browser. While a timeline row's
// picture is dragged out of the drawer ("WeiboPreViewCellExtractPhotoMovedNotifi") the drawer
// fades away; where it is let go ("...DoneNotifi") it becomes a photo of the row's size on the
// page, undoably, and the drawer closes. Main thread; the editor owns it.
class ExcerptRoute : public QObject {
  Q_OBJECT
public:
  static constexpr int kFlightMs = 800;
  static constexpr int kDrawerFadeMs = 500;
  static constexpr qreal kTextWidth = 500;
  static constexpr qreal kTextHeight = 100;

  explicit ExcerptRoute(NotePageController &editor);
  ~ExcerptRoute() override;

  // The excerpt button: shows the drawer with its first source picked the first time.
  void excerpt();
  // Null until first opened.
  QNDrawerViewController *drawer() const { return m_drawer; }
  // Widgets on their way to the page.
  QList<NoteBookWidget *> inFlight() const;

Q_SIGNALS:
  // A clip has come to rest on the page.
  void landed(NoteBookWidget *widget);

private:
  void imageExtracted(const Notification &notification);
  void textExtracted(const Notification &notification);
  void videoExtracted(const Notification &notification);
  void linkTapped(const Notification &notification);
  void rowPictureMoved();
  void rowPictureDropped(const Notification &notification);
  // A text or video clip's starting centre (scene): its position, else the editor's middle.
  QPointF startOf(const Notification &notification) const;
  // Carries widget, centred on start (scene), to the page, then adds it.
  void flyIn(NoteBookWidget *widget, const QPointF &start);
  void land(NoteBookWidget *widget);

  NotePageController &m_editor;
  QPointer<QNDrawerViewController> m_drawer;
  QList<QPointer<NoteBookWidget>> m_flights;
  QPointer<QAbstractAnimation> m_drawerFade;
  std::vector<NotificationObservation> m_observations;
};
