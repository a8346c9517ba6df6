/*
 * Shows a service's sign-in web page in a modal panel over the scene and catches the service's
 * redirect to the callback address before it loads. start adds the panel to the scene, loads the
 * page and pops the panel in. The page's navigation hook hands callback addresses to answered,
 * which defers the accept check. Closing, a failed load, a refused answer or an accepted one all
 * end in finish. finish runs done once, fades the panel and deletes it. While the panel animates
 * or a page loads, cover swaps the live page for a still picture.
 */
#include "SignInPanel.h"

#include "common/DiagnosticLog.h"
#include "common/ImageHelpers.h"
#include "common/QNActivityIndicator.h"
#include "common/QNButton.h"
#include "common/SceneWidgetOverlay.h"
#include "common/URLHelpers.h"
#include "common/WebEngineGraphics.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {
constexpr qreal kZ = 5000; // over the composers, under the alerts

// One profile for the run's sign-ins: in memory only, no cache, so every
// sign-in page comes fresh from the service; no icons are fetched.
QWebEngineProfile *signInProfile() {
  // QPointer lets the profile be made again if it is ever destroyed. qApp owns it, so one profile
  // serves the whole run.
  static QPointer<QWebEngineProfile> profile;
  if (!profile) {
    profile = new QWebEngineProfile(qApp);
    profile->setHttpCacheType(QWebEngineProfile::NoCache);
    profile->settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
  }
  return profile;
}

// Hands every navigation to intercept first: what it takes is not loaded.
// Otherwise only web pages load.
class SignInPage : public QWebEnginePage {
public:
  SignInPage(std::function<bool(const QUrl &, bool mainFrame)> intercept, QObject *parent)
      : QWebEnginePage(signInProfile(), parent), m_intercept(std::move(intercept)) {}

protected:
  bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override {
    // Returning false keeps the answer from loading.
    if (m_intercept(url, isMainFrame))
      return false;
    return isWebAddress(url) || url == QUrl(QStringLiteral("about:blank"));
  }

private:
  std::function<bool(const QUrl &, bool)> m_intercept;
};
} // namespace

SignInPanel *SignInPanel::start(QGraphicsScene *scene, const QUrl &page, const QUrl &callback,
                                Accept accept, Done done) {
  // With no scene there is no panel, so done is told false at once.
  if (!scene) {
    done(false);
    return nullptr;
  }
  auto *panel = new SignInPanel(scene->sceneRect(), callback, std::move(accept), std::move(done));
  scene->addItem(panel);
  // A non-web page address is refused after the panel is added. finish then reports false and
  // fades the panel out, and the panel is still returned.
  if (!isWebAddress(page)) {
    QUILL_LOG_ERROR("sign-in page refused", page.scheme(), 0, page.toString());
    panel->finish(false);
    return panel;
  }
  panel->webView()->load(page);
  panel->popIn();
  return panel;
}

SignInPanel::SignInPanel(const QRectF &area, const QUrl &callback, Accept accept, Done done)
    : m_area(area), m_callback(callback), m_accept(std::move(accept)), m_done(std::move(done)),
      m_overlay(new SceneWidgetOverlay(this)), m_spinner(new QNActivityIndicator(this)),
      m_close(new QNButton(QPixmap::fromImage(artworkImage(QStringLiteral("sinaweibo_close_btn"))),
                           {}, this)) {
  chooseWebEngineGraphics();
  setZValue(kZ);
  auto *view = new QWebEngineView;
  // The view owns the page. Answers in a subframe are blocked but do not end the sign-in; only
  // main-frame ones do.
  view->setPage(new SignInPage(
      [this](const QUrl &address, bool mainFrame) {
        if (!isAnswer(address))
          return false;
        if (mainFrame)
          answered(address);
        return true;
      },
      view));
  m_overlay->setWidget(view);
  const QRectF frame = container();
  // The page fills the container below the close strip, 1 point in from its sides and bottom. For
  // example, a 1024 by 768 scene gives a container at (20, 20) of 984 by 728, and a page at (21,
  // 64) of 982 by 683.
  m_overlay->setPos(frame.left() + 1, frame.top() + kStripHeight);
  m_overlay->resize(frame.width() - 2, frame.height() - kStripHeight - 1);
  connect(m_overlay, &SceneWidgetOverlay::scaleChanged, view, &QWebEngineView::setZoomFactor);
  m_spinner->setColor(Qt::gray);
  m_spinner->setCenter(frame.center());
  const QSizeF button = m_close->size();
  m_close->setCenter(
      QPointF(frame.right() - button.width() / 2 - 6, frame.top() + kStripHeight / 2));
  connect(m_close, &QNButton::clicked, this, [this] { finish(false); });
  connect(view->page(), &QWebEnginePage::loadStarted, this, [this] {
    m_loading = true;
    m_spinner->startAnimating();
    cover();
  });
  connect(view->page(), &QWebEnginePage::loadFinished, this, [this](bool ok) {
    m_loading = false;
    m_spinner->stopAnimating();
    cover();
    Q_EMIT loadFinished(ok);
    // A failed load ends the sign-in unless an answer was already taken, so the answer decides the
    // outcome.
    if (!ok && !m_answered) {
      QUILL_LOG_ERROR("sign-in page failed", webView()->url().host(), 0, webView()->url().path());
      finish(false);
    }
  });
}

SignInPanel::~SignInPanel() {
  // Loading is stopped when the panel is deleted.
  if (QWebEngineView *view = webView())
    view->page()->triggerAction(QWebEnginePage::Stop);
}

QWebEngineView *SignInPanel::webView() const {
  return static_cast<QWebEngineView *>(m_overlay->widget());
}

bool SignInPanel::isAnswer(const QUrl &address) const {
  // QUrl::port() gives -1 when no port is written, so an explicit default port does not match a
  // callback without one.
  const bool sameOrigin = address.scheme() == m_callback.scheme() &&
                          address.host() == m_callback.host() &&
                          address.port() == m_callback.port();
  // A callback path of "/" or an empty one never matches on path alone, so only the origin counts
  // then.
  const bool ownPath = m_callback.path().size() > 1 && address.path() == m_callback.path();
  return sameOrigin || (isWebAddress(address) && ownPath);
}

// Called from inside the page's navigation: the outcome is taken at once, the
// rest waits until the page has returned.
void SignInPanel::answered(const QUrl &address) {
  // Only the first answer counts. Once finish has cleared m_done, later answers are ignored.
  if (m_answered || !m_done)
    return;
  m_answered = true;
  // The timer has the panel as context, so it is dropped if the panel is deleted first.
  QTimer::singleShot(0, this, [this, address] {
    const bool accepted = m_accept(address);
    if (!accepted)
      QUILL_LOG_ERROR("sign-in answer refused", address.host(), address.port(), address.path());
    finish(accepted);
  });
}

void SignInPanel::popIn() {
  m_popping = true;
  cover();
  setTransformOriginPoint(container().center());
  // Over 460 ms the panel grows from 0.3 past 1.1, dips to 0.9 and settles at 1.0, scaling about
  // the container's centre as it fades in. It stays covered until the scaling ends.
  auto *pop = new QPropertyAnimation(this, "scale", this);
  pop->setDuration(460);
  pop->setKeyValueAt(0, 0.3);
  pop->setKeyValueAt(0.43, 1.1);
  pop->setKeyValueAt(0.72, 0.9);
  pop->setKeyValueAt(1, 1.0);
  auto *fade = new QPropertyAnimation(this, "opacity", this);
  fade->setDuration(pop->duration());
  fade->setKeyValueAt(0, 0.0);
  fade->setKeyValueAt(0.43, 0.5);
  fade->setKeyValueAt(0.72, 0.8);
  fade->setKeyValueAt(1, 1.0);
  connect(pop, &QAbstractAnimation::finished, this, [this] {
    m_popping = false;
    cover();
  });
  pop->start(QAbstractAnimation::DeleteWhenStopped);
  fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void SignInPanel::finish(bool signedIn) {
  // Taking done out makes finish run once. Closing after an answer, or a failed load after
  // closing, returns here.
  const Done done = std::exchange(m_done, {});
  if (!done)
    return;
  m_popping = true; // the page stays a picture from here on
  cover();
  // Disabling the panel stops the close button and the page from taking input while it fades.
  setEnabled(false);
  auto *fade = new QPropertyAnimation(this, "opacity", this);
  fade->setDuration(300);
  fade->setEndValue(0.0);
  // The panel deletes itself after the 300 ms fade. done is called right after the fade starts.
  connect(fade, &QAbstractAnimation::finished, this, &QObject::deleteLater);
  fade->start(QAbstractAnimation::DeleteWhenStopped);
  done(signedIn);
}

// The live page lies over the whole scene: while the panel moves, fades or
// waits for a page, a picture of it stands in, under the spinner.
void SignInPanel::cover() {
  m_overlay->setCovered(m_popping || m_loading);
}

QRectF SignInPanel::container() const {
  // The container is inset 20 from the panel's area: 10 for the dark panel and 10 more.
  return m_area.adjusted(2 * kInset, 2 * kInset, -2 * kInset, -2 * kInset);
}

QRectF SignInPanel::boundingRect() const {
  return m_area;
}

void SignInPanel::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(QColor::fromRgbF(0, 0, 0, 0.55));
  painter->drawRoundedRect(m_area.adjusted(kInset, kInset, -kInset, -kInset), 10, 10);
  const QRectF frame = container();
  painter->fillRect(frame, QColor(236, 238, 241));
  painter->setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.7), 1));
  painter->setBrush(Qt::NoBrush);
  // The outline is drawn half a pixel inside the container so its 1-pixel line falls on whole
  // pixels.
  painter->drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
}

// The panel is modal: touches outside the page end here.
void SignInPanel::mousePressEvent(QGraphicsSceneMouseEvent *) {}
