/*
 * The Twitter drawer page: it shows a TwitterTimeline in a TimelineTableView and serves as that
 * table's Source for rows, heights, cells, selection and scrolling. The shared engine comes from
 * the caller or is made on first show. Setting it builds a new timeline, wires it to the table and
 * the refresh header, and loads at once when signed in. Each show runs askForLogin, which waits
 * for the engine's stored login and then pushes the sign-in page or loads if nothing is held. The
 * "twitter" usage event spans each show to the matching hide.
 */
#include "TwitterViewController.h"

#include "OAuthLoginController.h"
#include "PullToRefreshHeader.h"
#include "QNTwitterEngine.h"
#include "ReaderBar.h"
#include "TimelineRows.h"
#include "TwitterDetailViewController.h"
#include "TwitterPost.h"
#include "TwitterPreViewCell.h"
#include "TwitterTimeline.h"
#include "common/ImageHelpers.h"
#include "common/QNButton.h"
#include "common/UsageAnalytics.h"
#include "excerpt/QNDrawerViewController.h"

#include <QPainter>

TwitterViewController::TwitterViewController(OAuthLoginController::LogIn logIn,
                                             QGraphicsItem *parent)
    : QGraphicsWidget(parent),
      m_bar(new ReaderBar(QStringLiteral("Twitter Timeline"), 24, false, this)),
      m_signOut(new QNButton(QPixmap::fromImage(artworkImage(QStringLiteral("sign_out_btn"))),
                             QPixmap::fromImage(artworkImage(QStringLiteral("sign_out_btns"))),
                             m_bar)),
      m_table(new TimelineTableView(this, this)), m_logIn(std::move(logIn)) {
  QNDrawerViewController::setWidthInDrawer(this, kWidth);
  connect(m_signOut, &QNButton::clicked, this, &TwitterViewController::logOut);
  m_table->setPos(0, kBarHeight);
  m_table->enableRefreshHeader();
  // A pull with no engine set yet finds no timeline and does nothing.
  connect(m_table, &TimelineTableView::refreshRequested, this, [this] {
    if (m_timeline)
      m_timeline->refresh();
  });
  resize(kWidth, 600);
}

TwitterViewController::~TwitterViewController() = default;

void TwitterViewController::setTwitterEngine(std::shared_ptr<QNTwitterEngine> engine) {
  // Setting the same engine again keeps the current timeline and its posts.
  if (engine == m_engine)
    return;
  // The old timeline goes with its connections, so its late answers reach nothing.
  delete m_timeline;
  m_engine = std::move(engine);
  m_timeline = new TwitterTimeline(m_engine.get(), this);
  // Dated before the header ends its refresh, which shows the date.
  connect(m_timeline, &TwitterTimeline::loadingFinished, this,
          [this] { m_table->refreshHeader()->setLastUpdated(QDateTime::currentDateTime()); });
  TimelineRows::follow(m_timeline.data(), m_table);
  connect(m_timeline, &TwitterTimeline::loginNeeded, this, &TwitterViewController::pushLogin);
  // Redraws at once, so rows of a replaced timeline disappear before the new load.
  m_table->reloadData();
  // When signed out, nothing loads here; askForLogin on show pushes the sign-in page.
  if (m_engine->isLogined())
    reloadData();
}

void TwitterViewController::reloadData() {
  if (m_timeline)
    m_timeline->reloadData();
}

bool TwitterViewController::loading() const {
  return m_timeline && m_timeline->loading();
}

void TwitterViewController::logOut() {
  if (!m_engine)
    return;
  // The login is dropped first, so the pushed sign-in page finds the engine signed out.
  m_engine->logOut();
  pushLogin();
}

void TwitterViewController::pushLogin() {
  QNDrawerViewController *drawer = QNDrawerViewController::drawerViewController(this);
  // Outside a drawer, or before any engine exists, nothing is pushed.
  if (!drawer || !m_engine)
    return;
  // The sign-in page takes the place of every card, this one included.
  drawer->pushController(new OAuthLoginController(m_engine, m_logIn), nullptr);
}

int TwitterViewController::numberOfRows() const {
  // With no timeline there are no rows.
  return m_timeline ? TimelineRows::count(m_timeline->timeLines(), m_timeline->showsLoadingRow())
                    : 0;
}

qreal TwitterViewController::heightForRow(int row) const {
  return TimelineRows::height<TwitterPreViewCell>(m_timeline->timeLines(), row);
}

QGraphicsWidget *TwitterViewController::cellForRow(TimelineTableView &table, int row) {
  return TimelineRows::cell<TwitterPreViewCell>(table, m_timeline->timeLines(), row, kTimelineCell);
}

void TwitterViewController::didSelectRow(int row) {
  const QVariantList &posts = m_timeline->timeLines();
  QNDrawerViewController *drawer = QNDrawerViewController::drawerViewController(this);
  // Any row past the posts, such as a trailing loading row, opens nothing.
  if (row >= posts.size() || !drawer)
    return;
  auto *detail = new TwitterDetailViewController;
  detail->setTwitterEngine(m_engine);
  // The detail shares this page's engine and gets the post TwitterPost::shownPost picks from the
  // row.
  detail->setContent(TwitterPost::shownPost(posts.at(row).toMap()));
  drawer->pushController(detail, this);
}

void TwitterViewController::didScroll() {
  TimelineRows::loadOlderAtEnd(m_timeline.data(), *m_table);
}

void TwitterViewController::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  m_bar->setGeometry(0, 0, size().width(), kBarHeight);
  // Keeps the button 8 points from the bar's right edge and centred in its 50-point height; a
  // 30-point button sits at y 10.
  m_signOut->setPos(size().width() - m_signOut->size().width() - 8,
                    (kBarHeight - m_signOut->size().height()) / 2);
  // The table gets whatever height is left below the bar, clamped at zero: a widget 40 high gives
  // a table 0 high.
  m_table->resize(size().width(), std::max<qreal>(0, size().height() - kBarHeight));
}

void TwitterViewController::showEvent(QShowEvent *event) {
  QGraphicsWidget::showEvent(event);
  // The first show without an engine makes one, which also builds the timeline.
  if (!m_engine)
    setTwitterEngine(std::make_shared<QNTwitterEngine>(SocialSettings::fromDefaults()));
  askForLogin();
  UsageAnalytics::shared().beginEvent(QStringLiteral("twitter"));
}

void TwitterViewController::hideEvent(QHideEvent *event) {
  QGraphicsWidget::hideEvent(event);
  UsageAnalytics::shared().endEvent(QStringLiteral("twitter"));
}

void TwitterViewController::askForLogin() {
  // The stored login is read in the background; until then the page cannot tell.
  if (!m_engine->isRestored()) {
    // The single-shot connection reruns this check once after the login is restored, and it is
    // dropped if the page is destroyed first.
    connect(m_engine.get(), &QNOAuthEngine::restored, this, &TwitterViewController::askForLogin,
            Qt::SingleShotConnection);
    return;
  }
  if (!m_engine->isLogined())
    pushLogin();
  else if (m_timeline->timeLines().isEmpty() && !m_timeline->loading())
    reloadData();
}

void TwitterViewController::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  // Plain grey ground behind the bar and the table.
  painter->fillRect(rect(), QColor(128, 128, 128));
}
