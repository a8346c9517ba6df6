/*
 * Turns excerpt content posted on the notification center into widgets on the editor's page.
 * Extracted pictures, text and videos become widgets parented to the editor above everything else.
 * Each one flies along a curved path to the page's centre, then is added to the page and reported
 * by landed. A picture dragged out of a drawer row fades the drawer while it moves and is added
 * where it is dropped. The drawer is created on the first excerpt() and reused afterwards.
 * inFlight lists the widgets whose flight has not ended.
 */
#include "ExcerptRoute.h"

#include "NotePageController.h"
#include "NotePageView.h"
#include "PhotoTool.h"
#include "PhotoWidget.h"
#include "TextTool.h"
#include "TextWidget.h"
#include "VideoWidget.h"
#include "common/ExcerptNotifications.h"
#include "common/URLHelpers.h"
#include "excerpt/ExcerptSources.h"
#include "excerpt/QNDrawerViewController.h"
#include "excerpt/SourceListViewController.h"
#include "social/ExtractedPhoto.h"

#include <QEasingCurve>
#include <QFontDatabase>
#include <QPropertyAnimation>
#include <QVariantAnimation>
#include <algorithm>

namespace {
// Above the editor's bars and the drawer.
constexpr qreal kFlightZ = 2000;
// The drawer sits at 1000, below flying widgets at 2000.
constexpr qreal kDrawerZ = 1000;
} // namespace

ExcerptRoute::ExcerptRoute(NotePageController &editor) : m_editor(editor) {
  m_observations.emplace_back(kWebviewExtractImageNotification, nullptr, this,
                              [this](const Notification &note) { imageExtracted(note); });
  m_observations.emplace_back(kWebviewExtractTextNotification, nullptr, this,
                              [this](const Notification &note) { textExtracted(note); });
  m_observations.emplace_back(kWebviewExtractVideoNotification, nullptr, this,
                              [this](const Notification &note) { videoExtracted(note); });
  m_observations.emplace_back(kTextLinkTappedNotification, nullptr, this,
                              [this](const Notification &note) { linkTapped(note); });
  m_observations.emplace_back(kWeiboPreViewCellExtractPhotoMovedNotifi, nullptr, this,
                              [this](const Notification &) { rowPictureMoved(); });
  m_observations.emplace_back(kWeiboPreViewCellExtractPhotoDoneNotifi, nullptr, this,
                              [this](const Notification &note) { rowPictureDropped(note); });
}

ExcerptRoute::~ExcerptRoute() = default;

void ExcerptRoute::excerpt() {
  // The first call creates the drawer over the whole editor and selects the first source once it
  // is showing. Later calls only refit it to the editor and show it again.
  if (!m_drawer) {
    auto *list = new SourceListViewController(excerptSources());
    m_drawer = new QNDrawerViewController(list, &m_editor);
    m_drawer->setZValue(kDrawerZ);
    m_drawer->setGeometry(m_editor.rect());
    m_drawer->showViewAnimated(true);
    list->selectSource(0);
    return;
  }
  m_drawer->setGeometry(m_editor.rect());
  m_drawer->showViewAnimated(true);
}

QList<NoteBookWidget *> ExcerptRoute::inFlight() const {
  QList<NoteBookWidget *> widgets;
  for (const QPointer<NoteBookWidget> &widget : m_flights) {
    // A widget destroyed during its flight leaves a null entry, which is skipped here.
    if (widget)
      widgets.append(widget);
  }
  return widgets;
}

void ExcerptRoute::imageExtracted(const Notification &notification) {
  const QImage picture = notification.userInfo.value(kExcerptImageKey).value<QImage>();
  const QRectF frame = notification.userInfo.value(kExcerptFrameInWindowKey).toRectF();
  if (picture.isNull())
    return;
  // The tool is cleared before the picture flies in.
  m_editor.setCurrentTool(nullptr);
  auto *photo = new PhotoWidget(picture);
  // The window frame supplies only the size; the start point is the frame's centre, or the
  // editor's centre when the frame is invalid.
  if (frame.isValid())
    photo->setFrame(QRectF(QPointF(), frame.size()));
  flyIn(photo, frame.isValid() ? frame.center() : m_editor.sceneBoundingRect().center());
}

void ExcerptRoute::textExtracted(const Notification &notification) {
  const QString text = notification.userInfo.value(kExcerptTextKey).toString();
  // Text that is only whitespace is ignored.
  if (text.trimmed().isEmpty())
    return;
  auto *box = new TextWidget(QRectF(0, 0, kTextWidth, kTextHeight));
  // In styled mode the text box keeps its own look. Otherwise it takes the text tool's colour and
  // a 14-point system font.
  if (!TextWidget::styledMode()) {
    box->setTextColor(TextTool::sharedTextTool()->textColor());
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(14);
    box->setFont(font);
  }
  box->setText(text);
  box->sizeToFitText(false);
  flyIn(box, startOf(notification));
}

void ExcerptRoute::videoExtracted(const Notification &notification) {
  // Only a web address: any other would have the widget copy or open a local file.
  const QUrl address(notification.userInfo.value(kExcerptVideoURLKey).toString());
  if (!isWebAddress(address))
    return;
  auto *video =
      new VideoWidget(QRectF(0, 0, VideoWidget::kPlayerWidth, VideoWidget::kPlayerHeight));
  video->setPlayerContentURL(address);
  QStringList title{notification.userInfo.value(kExcerptWebPageTitleKey).toString(),
                    notification.userInfo.value(kExcerptWebPageURLKey).toString()};
  // Empty parts are dropped before joining, so a title without an address gives the title alone
  // with no trailing space.
  title.removeAll(QString());
  video->setVideoTitle(title.join(QLatin1Char(' ')));
  flyIn(video, startOf(notification));
}

void ExcerptRoute::linkTapped(const Notification &notification) {
  // Only boxes on this editor's page, and only web addresses: anything else would have the
  // browser open a local file or run a script.
  const auto *box = static_cast<const NoteBookWidget *>(notification.object);
  const QUrl address(notification.userInfo.value(kExcerptURLKey).toString());
  if (!box || !m_editor.isAncestorOf(box) || !isWebAddress(address))
    return;
  // The drawer is opened before the address is posted, with the editor as the notification's
  // sender.
  excerpt();
  NotificationCenter::defaultCenter().postNotification(kExcerptOpenWebURLNotification, &m_editor,
                                                       {{kExcerptURLKey, address.toString()}});
}

void ExcerptRoute::rowPictureMoved() {
  // A fade runs at most once: nothing happens without a drawer, while a fade is running, or when
  // the drawer is already transparent.
  if (!m_drawer || m_drawerFade || m_drawer->opacity() == 0)
    return;
  auto *fade = new QPropertyAnimation(m_drawer, "opacity", m_drawer);
  fade->setDuration(kDrawerFadeMs);
  fade->setEndValue(0.0);
  m_drawerFade = fade;
  // The fade deletes itself when it stops.
  fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void ExcerptRoute::rowPictureDropped(const Notification &notification) {
  auto *lifted = qobject_cast<ExtractedPhoto *>(
      notification.userInfo.value(kWeiboPreViewCellExtractedPhotoKey).value<QObject *>());
  if (!lifted)
    return;
  // The centre in scene coordinates is taken before the lifted photo is deleted.
  const QPointF center = lifted->mapToScene(lifted->boundingRect().center());
  auto *photo = new PhotoWidget(lifted->image());
  photo->setFrame(QRectF(QPointF(), lifted->size()));
  delete lifted;
  // Any fade still running is ended. The drawer is hidden at once and its opacity restored to 1,
  // so the next excerpt() shows it fully opaque.
  delete m_drawerFade;
  if (m_drawer) {
    m_drawer->hideViewAnimated(false);
    m_drawer->setOpacity(1);
  }
  NotePageView *page = m_editor.pageView();
  // A read-only page is made editable before the photo is added.
  if (page->isReadOnly())
    page->setReadOnly(false);
  page->addWidget(photo);
  // Where it was let go, kept on the page.
  const QRectF bounds = page->boundingRect();
  const QPointF onPage = page->mapFromScene(center);
  // Keeps the drop point inside the page: for bounds 0 to 768 across, a drop at x -30 lands at x
  // 0.
  const QPointF kept(std::clamp(onPage.x(), bounds.left(), bounds.right()),
                     std::clamp(onPage.y(), bounds.top(), bounds.bottom()));
  // addWidget chose the photo's parent, so the page point is mapped into that parent before
  // centring.
  photo->setCenter(photo->parentItem()->mapFromItem(page, kept));
  // A dropped photo does not fly; it is reported straight away.
  Q_EMIT landed(photo);
}

QPointF ExcerptRoute::startOf(const Notification &notification) const {
  const QVariant position = notification.userInfo.value(kExcerptPositionKey);
  return position.isValid() ? position.toPointF() : m_editor.sceneBoundingRect().center();
}

void ExcerptRoute::flyIn(NoteBookWidget *widget, const QPointF &start) {
  // During the flight the widget is a child of the editor, above the drawer and the bars.
  widget->setParentItem(&m_editor);
  widget->setZValue(kFlightZ);
  const QPointF from = m_editor.mapFromScene(start);
  widget->setCenter(from);
  m_flights.append(widget);
  // An arc up towards the top of the screen that lands on the middle of the page.
  const QPointF to =
      m_editor.mapFromItem(m_editor.pageView(), m_editor.pageView()->boundingRect().center());
  // The control point lies above the landing point, at half the widget's height from the editor's
  // top, so the path rises before it comes down.
  const QPointF control(to.x(), widget->size().height() / 2);
  auto *flight = new QVariantAnimation(widget);
  flight->setDuration(kFlightMs);
  flight->setEasingCurve(QEasingCurve::InOutQuad);
  flight->setStartValue(0.0);
  flight->setEndValue(1.0);
  // The animation's parent is the widget. The QPointer lets both callbacks skip a widget that has
  // been destroyed.
  QPointer<NoteBookWidget> flying(widget);
  connect(flight, &QVariantAnimation::valueChanged, widget,
          [flying, from, control, to](const QVariant &value) {
            const qreal t = value.toReal();
            if (flying)
              flying->setCenter((1 - t) * (1 - t) * from + 2 * (1 - t) * t * control + t * t * to);
          });
  connect(flight, &QAbstractAnimation::finished, this, [this, flying] {
    if (flying)
      land(flying);
  });
  flight->start(QAbstractAnimation::DeleteWhenStopped);
  // The drawer slides away once a flight starts.
  if (m_drawer)
    m_drawer->hideViewAnimated(true);
}

void ExcerptRoute::land(NoteBookWidget *widget) {
  // The widget leaves the in-flight list before it joins the page.
  m_flights.removeAll(widget);
  NotePageView *page = m_editor.pageView();
  if (page->isReadOnly())
    page->setReadOnly(false);
  page->addWidget(widget);
  // The page's centre is mapped into the parent that addWidget chose.
  widget->setCenter(widget->parentItem()->mapFromItem(page, page->boundingRect().center()));
  page->setActiveWidget(widget);
  // A photo switches to the photo tool and a video clears the tool; text keeps the current tool.
  if (qobject_cast<PhotoWidget *>(widget))
    m_editor.setCurrentTool(PhotoTool::sharedPhotoTool());
  else if (qobject_cast<VideoWidget *>(widget))
    m_editor.setCurrentTool(nullptr);
  Q_EMIT landed(widget);
}
