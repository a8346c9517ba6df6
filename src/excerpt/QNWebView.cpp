/*
 * Hosts a live web engine view inside a graphics scene through a SceneWidgetOverlay, and turns a
 * hold on the page into a menu of things to clip. A shared profile injects the page script into an
 * isolated world, and BrowserPage filters navigation. Internal forwards the context-menu position
 * to holdAt. holdAt divides it into page pixels, asks the script what lies there, fills a Hold and
 * passes it to showHoldMenu. Each menu action either loads or copies a link, or posts a
 * notification carrying text, a picture fetched through m_network, or a video address. m_zoom and
 * the overlay's viewScale together set the engine's zoom factor and the page-to-scene mapping.
 */
#include "QNWebView.h"

#include "ActionSheet.h"
#include "WebPictureFetch.h"
#include "common/DiagnosticLog.h"
#include "common/ExcerptNotifications.h"
#include "common/FolderPaths.h"
#include "common/Localization.h"
#include "common/NotificationCenter.h"
#include "common/QNAlertView.h"
#include "common/SceneWidgetOverlay.h"
#include "common/URLHelpers.h"
#include "common/WebEngineGraphics.h"
#include "media/PictureAlbumSaver.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace {
const QString kScriptFile = QStringLiteral("JS_GetSelected.js");
constexpr quint32 kScriptWorld = QWebEngineScript::ApplicationWorld;

// One profile for the run, its cookies and cache under the home folder.
QWebEngineProfile *browserProfile() {
  // A QPointer so that a profile deleted with qApp reads as null instead of dangling. After the
  // first call every caller gets the same profile, even if its script failed to load.
  static QPointer<QWebEngineProfile> profile;
  if (profile)
    return profile;
  profile = new QWebEngineProfile(QStringLiteral("Quill"), qApp);
  // Both paths are set before any page is made on the profile, so cookies and cache land under the
  // library folder.
  profile->setPersistentStoragePath(libraryPathWithName(QStringLiteral("WebEngine")));
  profile->setCachePath(libraryPathWithName(QStringLiteral("Caches/WebEngine")));
  QFile file(resourcePathWithName(kScriptFile));
  // When the script file is missing, the profile is still cached and returned without the script.
  // Later calls then return early and never retry, so hold queries get no results from the page.
  if (!file.open(QIODevice::ReadOnly)) {
    QUILL_LOG_ERROR("browser: page script", "file", file.error(), file.fileName());
    return profile;
  }
  QWebEngineScript script;
  script.setName(kScriptFile);
  script.setSourceCode(QString::fromUtf8(file.readAll()));
  // DocumentCreation makes the helper functions exist before any of the page's own scripts run.
  // ApplicationWorld keeps them out of the page's JavaScript.
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(kScriptWorld);
  // Only the main frame gets the helpers, so holds inside iframes are answered only by what the
  // main document reports.
  script.setRunsOnSubFrames(false);
  profile->scripts()->insert(script);
  return profile;
}

// "{{x, y}, {width, height}}", the page script's rectangles; an empty rectangle when unreadable.
QRectF rectFromBraces(const QString &text) {
  // The width and height groups take no minus sign, so a negative size fails to match and yields
  // an empty rectangle. For example, "{{10, -5}, {30, 40}}" becomes QRectF(10, -5, 30, 40).
  static const QRegularExpression form(
      QStringLiteral("^\\{\\{(-?[\\d.]+), (-?[\\d.]+)\\}, \\{([\\d.]+), ([\\d.]+)\\}\\}$"));
  const QRegularExpressionMatch match = form.match(text);
  if (!match.hasMatch())
    return {};
  return QRectF(match.captured(1).toDouble(), match.captured(2).toDouble(),
                match.captured(3).toDouble(), match.captured(4).toDouble());
}

// Only web pages load; mail and telephone links go to the desktop, anything else is refused.
class BrowserPage : public QWebEnginePage {
public:
  using QWebEnginePage::QWebEnginePage;

protected:
  // What a page writes to its console is the page's own affair, not this program's log.
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                const QString &) override {}
  bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override {
    // about:blank is let through so an empty page can still be shown. Every other non-web scheme
    // returns false, whether or not it was handed to the desktop.
    if (isWebAddress(url) || url == QUrl(QStringLiteral("about:blank")))
      return true;
    if (url.scheme() == QLatin1String("mailto") || url.scheme() == QLatin1String("tel"))
      QDesktopServices::openUrl(url);
    return false;
  }
};
} // namespace

// The web view, whose context menu (a hold) becomes the clip menu.
class QNWebView::Internal : public QWebEngineView {
public:
  // Set by QNWebView's constructor and cleared in its destructor. While it is empty, a
  // context-menu event does nothing.
  std::function<void(const QPoint &)> held;

protected:
  // The base class is never called, so the engine's own context menu never appears. A right click
  // or long touch only reaches held.
  void contextMenuEvent(QContextMenuEvent *event) override {
    if (held)
      held(event->pos());
  }
};

// What lies under a hold, as the page script reports it.
struct QNWebView::Hold {
  // Every field stays empty when the page script returns nothing or bad JSON.
  QString tags, video, image, link, linkText, selected;
  QRectF imageRect;
};

QNWebView::QNWebView(QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_view(new Internal), m_overlay(new SceneWidgetOverlay(this)),
      m_network(new QNetworkAccessManager(this)) {
  // Called before the page is created and attached to the view.
  chooseWebEngineGraphics();
  m_view->setPage(new BrowserPage(browserProfile(), m_view));
  m_overlay->setWidget(m_view);
  connect(m_overlay, &SceneWidgetOverlay::scaleChanged, this, &QNWebView::applyZoom);
  // The event position is in the widget's pixels, and the overlay may scale the widget. Dividing
  // by viewScale brings it back to this item's coordinates, which is what holdAt expects.
  m_view->held = [this](const QPoint &pixel) { holdAt(QPointF(pixel) / m_overlay->viewScale()); };
  QWebEnginePage *page = m_view->page();
  connect(page, &QWebEnginePage::loadStarted, this, [this] {
    m_loading = true;
    Q_EMIT loadStarted();
  });
  // historyChanged is emitted here and on urlChanged because both can change what back and forward
  // allow.
  connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    m_loading = false;
    Q_EMIT loadFinished(ok);
    Q_EMIT historyChanged();
  });
  connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
    Q_EMIT urlChanged(url);
    Q_EMIT historyChanged();
  });
}

QNWebView::~QNWebView() {
  // Cleared first, so a context event arriving during teardown cannot call holdAt on a
  // half-destroyed item.
  m_view->held = {};
  m_view->page()->triggerAction(QWebEnginePage::Stop);
}

void QNWebView::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  m_overlay->resize(size());
}

// Anything isWebAddress refuses is dropped silently, with no signal emitted.
void QNWebView::loadHttpUrl(const QUrl &url) {
  if (isWebAddress(url))
    m_view->load(url);
}

QUrl QNWebView::url() const {
  return m_view->url();
}

// For an address with a scheme and host, RemoveScheme leaves "//host/path", and mid(2) drops the
// two slashes. That matches the bare form the view shows before the real title arrives.
QString QNWebView::title() const {
  const QString title = m_view->title();
  // Before a title arrives the view reports the address itself.
  return title.isEmpty() || title == m_view->url().toString(QUrl::RemoveScheme).mid(2) ||
                 title == m_view->url().toString()
             ? QStringLiteral("blank")
             : title;
}

bool QNWebView::canGoBack() const {
  return m_view->history()->canGoBack();
}

bool QNWebView::canGoForward() const {
  return m_view->history()->canGoForward();
}

void QNWebView::goBack() {
  m_view->back();
}

void QNWebView::goForward() {
  m_view->forward();
}

void QNWebView::reload() {
  m_view->reload();
}

void QNWebView::stop() {
  m_view->stop();
}

void QNWebView::setZoom(qreal zoom) {
  // Bounded here and again in applyZoom, since the window scale can push the product out of range.
  // For example, zoom 2 at viewScale 3 gives 6, and the engine gets 5.
  m_zoom = qBound(0.25, zoom, 5.0);
  applyZoom();
}

void QNWebView::applyZoom() {
  m_view->setZoomFactor(qBound(0.25, m_zoom * m_overlay->viewScale(), 5.0));
}

QWidget *QNWebView::webWidget() const {
  return m_view;
}

void QNWebView::evaluate(const QString &expression, std::function<void(const QVariant &)> done) {
  // A raw this in the callback could outlive the view, because runJavaScript answers
  // asynchronously. The QPointer check drops the answer once the view is gone, and an empty done
  // is skipped as well.
  QPointer<QNWebView> self(this);
  m_view->page()->runJavaScript(expression, kScriptWorld,
                                [self, done = std::move(done)](const QVariant &value) {
                                  if (self && done)
                                    done(value);
                                });
}

QRectF QNWebView::pageRectToScene(const QRectF &rect) const {
  // Page CSS pixels are scaled only by m_zoom, not by viewScale, because this item's own
  // coordinates are already unscaled. For example, {{10, 20}, {30, 40}} at zoom 2 becomes the item
  // rectangle (20, 40, 60, 80) before it is mapped into the scene.
  return mapRectToScene(QRectF(rect.topLeft() * m_zoom, rect.size() * m_zoom));
}

void QNWebView::holdAt(const QPointF &point) {
  // An item with no width has no page laid out to query.
  if (size().width() <= 0)
    return;
  // At the user's zoom of 1 a point of this item is one pixel of the page.
  const QPointF page = point / m_zoom;
  // The coordinates are truncated to ints. At viewScale 2 and zoom 1.5, a pixel at (300, 600)
  // reaches here as (150, 300) and is sent as (100, 200).
  const QString query =
      QStringLiteral(
          "(function(x, y){ return JSON.stringify({tags: GetHTMLElementTagsAtPoint(x, y), "
          "video: GetVideoSRCAtPoint1(x, y), image: GetImgSrcAtPoint(x, y), "
          "imageRect: GetImgRectAtPoint(x, y), link: GetLinkHREFAtPoint(x, y), "
          "linkText: GetLinkTextAtPoint(x, y), selected: GetSelectedString()}); })(%1, %2)")
          .arg(int(page.x()))
          .arg(int(page.y()));
  // JSON that fails to parse gives an empty object, so every Hold field is empty and showHoldMenu
  // reports that nothing was shown.
  evaluate(query, [this, point](const QVariant &value) {
    const QJsonObject found = QJsonDocument::fromJson(value.toString().toUtf8()).object();
    Hold hold;
    hold.tags = found.value(QStringLiteral("tags")).toString();
    hold.video = found.value(QStringLiteral("video")).toString();
    hold.image = found.value(QStringLiteral("image")).toString();
    hold.link = found.value(QStringLiteral("link")).toString();
    hold.linkText = found.value(QStringLiteral("linkText")).toString();
    hold.selected = found.value(QStringLiteral("selected")).toString();
    hold.imageRect = rectFromBraces(found.value(QStringLiteral("imageRect")).toString());
    showHoldMenu(point, hold);
  });
}

void QNWebView::showHoldMenu(const QPointF &point, const Hold &hold) {
  QList<ActionSheet::Item> items;
  // Whitespace-only selections offer no extract item.
  if (!hold.selected.trimmed().isEmpty())
    items.append({localizedString(QStringLiteral("EXTRACT")), [this] { extractSelection(); }});
  // The tag list is matched with commas on both sides, so a tag such as ABBR does not count as a
  // link.
  if (hold.tags.contains(QLatin1String(",A,"), Qt::CaseInsensitive)) {
    const QUrl link(hold.link);
    if (!hold.link.isEmpty()) {
      items.append(
          {localizedString(QStringLiteral("Open Link")), [this, link] { loadHttpUrl(link); }});
      items.append({localizedString(QStringLiteral("Copy Link")),
                    [text = hold.link] { QGuiApplication::clipboard()->setText(text); }});
    }
    if (!hold.linkText.isEmpty())
      items.append({localizedString(QStringLiteral("Copy Link Text")),
                    [text = hold.linkText] { QGuiApplication::clipboard()->setText(text); }});
  }
  if (!hold.image.isEmpty()) {
    // Without a valid rectangle from the page, a 100 by 100 square centred on the hold's scene
    // point serves as the image's frame.
    const QRectF frame = hold.imageRect.isValid()
                             ? pageRectToScene(hold.imageRect)
                             : QRectF(mapToScene(point) - QPointF(50, 50), QSizeF(100, 100));
    const QUrl source(hold.image);
    items.append({localizedString(QStringLiteral("EXTRACT IMG")),
                  [this, source, frame] { extractImage(source, frame); }});
    items.append({localizedString(QStringLiteral("SAVE IMG")), [this, source] {
                    fetchPicture(source, [](const QImage &picture) {
                      PictureAlbumSaver::saveWithNotice(picture);
                    });
                  }});
  }
  if (!hold.video.isEmpty())
    items.append({localizedString(QStringLiteral("EXTRACT VIDEO")),
                  [this, source = hold.video, point] { extractVideo(source, point); }});
  // The extra item is added only after this check, so it never makes an otherwise empty menu
  // appear.
  if (items.isEmpty()) {
    Q_EMIT holdAnswered(false);
    return;
  }
  items.append({QStringLiteral("EasterEgg"), [] {
                  QNAlertView::alertWithTitle(QStringLiteral("恭喜"), QStringLiteral("再来一瓶"),
                                              QNAlertTypeMessage);
                }});
  // Only one sheet exists at a time. m_sheet is a QPointer, so a sheet already gone reads as null
  // here.
  delete m_sheet;
  m_sheet = new ActionSheet(localizedString(QStringLiteral("Menu")), items, point, this);
  // The overlay stays covered until the sheet's closed signal uncovers it.
  m_overlay->setCovered(true);
  connect(m_sheet, &ActionSheet::closed, this, [this] { m_overlay->setCovered(false); });
  Q_EMIT holdAnswered(true);
}

void QNWebView::extractSelection() {
  evaluate(QStringLiteral("JSON.stringify([GetSelectedString(), GetRectForSelectedText()])"),
           [this](const QVariant &value) {
             // The script returns [text, rect]. Bad JSON gives an empty array, at(0) is then
             // empty, and nothing is posted.
             const QJsonArray found = QJsonDocument::fromJson(value.toString().toUtf8()).array();
             const QString text = found.at(0).toString();
             if (text.trimmed().isEmpty())
               return;
             const QRectF selection = rectFromBraces(found.at(1).toString());
             // Without a readable selection rectangle, the text starts from the centre of this
             // item in the scene.
             const QPointF position = selection.isValid() ? pageRectToScene(selection).center()
                                                          : sceneBoundingRect().center();
             NotificationCenter::defaultCenter().postNotification(
                 kWebviewExtractTextNotification, this,
                 {{kExcerptTextKey, text}, {kExcerptPositionKey, position}});
           });
}

void QNWebView::fetchPicture(const QUrl &source, std::function<void(const QImage &)> use) {
  // A relative source is resolved against the current page address, which is also passed as the
  // referrer.
  auto *fetch = new WebPictureFetch(*m_network, url().resolved(source), url(), this);
  connect(fetch, &WebPictureFetch::finished, this, [use = std::move(use)](const QImage &picture) {
    // A null image shows the alert and never calls use, so callers only ever receive real
    // pictures.
    if (picture.isNull()) {
      QNAlertView::alertWithTitle(localizedString(QStringLiteral("TIP")),
                                  localizedString(QStringLiteral("Get Image Fail")),
                                  QNAlertTypeNotice);
      return;
    }
    use(picture);
  });
}

void QNWebView::extractImage(const QUrl &source, const QRectF &frame) {
  // frame was computed when the menu opened. It is posted unchanged even if the page has scrolled
  // since.
  fetchPicture(source, [this, frame](const QImage &picture) {
    NotificationCenter::defaultCenter().postNotification(
        kWebviewExtractImageNotification, this,
        {{kExcerptImageKey, QVariant::fromValue(picture)}, {kExcerptFrameInWindowKey, frame}});
  });
}

void QNWebView::extractVideo(const QString &source, const QPointF &point) {
  // The hold point is mapped into the scene when the item is chosen. The page address and title
  // are read at that same moment.
  NotificationCenter::defaultCenter().postNotification(kWebviewExtractVideoNotification, this,
                                                       {{kExcerptVideoURLKey, source},
                                                        {kExcerptWebPageURLKey, url().toString()},
                                                        {kExcerptWebPageTitleKey, title()},
                                                        {kExcerptPositionKey, mapToScene(point)}});
}
