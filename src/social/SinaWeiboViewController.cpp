/*
 * Shows the Weibo timeline in a drawer page: a row of filter buttons over a pull-to-refresh table.
 * A WeiboTimeline built per engine loads the posts, and TimelineRows ties it to the table's rows.
 * The page is the engine's delegate and pushes the login page when the user logs out, when the
 * timeline asks for it, or, once the engine has restored its login, when the user is not logged
 * in. Choosing a post pushes a detail page that shares the engine.
 */
#include "SinaWeiboViewController.h"

#include "PullToRefreshHeader.h"
#include "QNWeiboEngine.h"
#include "QNWeiboTextParser.h"
#include "SinaWeiboDetailViewController.h"
#include "TimelineRows.h"
#include "WeiboLoginViewController.h"
#include "WeiboPreViewCell.h"
#include "WeiboTimeline.h"
#include "common/ImageHelpers.h"
#include "common/QNButton.h"
#include "common/UsageAnalytics.h"
#include "excerpt/QNDrawerViewController.h"

#include <QPainter>

namespace {
// One reuse identifier serves all post cells.
const QString kTimelineCell = QStringLiteral("timelingCellIdentifier");
// Picture names in button order. The button index is what the timeline and sign-out checks
// compare.
const char *const kButtonPictures[SinaWeiboViewController::kFilterButtons] = {
    "all_btn", "originality_btn", "pic_btn", "video_btn", "music_btn", "@_btn", "sign_out_btn"};

QVariant decorate(const QString &text) {
  return QVariant::fromValue(weiboAttributedString(text));
}
} // namespace

// The buttons are laid left to right, each placed at the sum of the widths before it. Button 0
// starts focused.
SinaWeiboViewController::SinaWeiboViewController(QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_table(new TimelineTableView(this, this)) {
  QNDrawerViewController::setWidthInDrawer(this, kWidth);
  qreal left = 0;
  for (int index = 0; index < kFilterButtons; ++index) {
    const QString name = QString::fromLatin1(kButtonPictures[index]);
    const QPixmap selected = QPixmap::fromImage(artworkImage(name + QLatin1Char('s')));
    auto *button = new QNButton(QPixmap::fromImage(artworkImage(name)), selected, this);
    button->setPos(left, 0);
    left += button->size().width();
    connect(button, &QNButton::clicked, this, [this, index] { toolbarBtnSelected(index); });
    m_buttons.append(button);
  }
  selectButton(0);
  m_table->setPos(0, kBarHeight);
  m_table->enableRefreshHeader();
  connect(m_table, &TimelineTableView::refreshRequested, this, [this] {
    if (m_timeline)
      m_timeline->refresh();
  });
  resize(kWidth, 600);
}

SinaWeiboViewController::~SinaWeiboViewController() {
  // The delegate is cleared only if it is still this page, so an engine that has a new delegate
  // keeps it.
  if (m_weiboEngine && m_weiboEngine->delegate() == this)
    m_weiboEngine->setDelegate(nullptr);
}

void SinaWeiboViewController::setWeiboEngine(std::shared_ptr<QNWeiboEngine> engine) {
  if (engine == m_weiboEngine)
    return;
  // The old engine stops calling this page before its timeline is deleted. The new engine gets the
  // page as delegate only after the table is wired.
  if (m_weiboEngine && m_weiboEngine->delegate() == this)
    m_weiboEngine->setDelegate(nullptr);
  delete m_timeline;
  m_weiboEngine = std::move(engine);
  m_timeline = new WeiboTimeline(m_weiboEngine.get(), decorate, this);
  TimelineRows::follow(m_timeline, m_table);
  connect(m_timeline, &WeiboTimeline::loginNeeded, this, &SinaWeiboViewController::pushLogin);
  m_table->reloadData();
  m_weiboEngine->setDelegate(this);
}

bool SinaWeiboViewController::loading() const {
  return m_timeline && m_timeline->loading();
}

void SinaWeiboViewController::selectButton(int index) {
  for (int i = 0; i < m_buttons.size(); ++i)
    m_buttons[i]->setProperty("com.quill.uibutton.focused", i == index);
}

void SinaWeiboViewController::toolbarBtnSelected(int index) {
  // Tapping the focused filter does nothing. Sign-out runs each time and leaves the focus where it
  // is.
  if (!m_timeline || (index == m_timeline->featureType() && index != kSignOut))
    return;
  if (index == kSignOut) {
    // The list and its filter stay behind the login page.
    m_weiboEngine->logOut();
    return;
  }
  selectButton(index);
  m_timeline->selectFeature(index);
}

void SinaWeiboViewController::reloadData() {
  if (m_timeline)
    m_timeline->reloadData();
}

void SinaWeiboViewController::engineAlreadyLoggedIn(QNWeiboEngine *) {
  reloadData();
}

void SinaWeiboViewController::engineDidLogIn(QNWeiboEngine *) {
  reloadData();
}

void SinaWeiboViewController::engineDidLogOut(QNWeiboEngine *engine) {
  // Dropping the delegate first means askForLogin on a later show will not push a second login
  // page. Only the logout itself pushes it.
  engine->setDelegate(nullptr);
  pushLogin();
}

void SinaWeiboViewController::pushLogin() {
  QNDrawerViewController *drawer = QNDrawerViewController::drawerViewController(this);
  // The login page needs a drawer to push onto and an engine to sign in with.
  if (!drawer || !m_weiboEngine)
    return;
  drawer->pushController(new WeiboLoginViewController(m_weiboEngine), this);
}

int SinaWeiboViewController::numberOfRows() const {
  return m_timeline ? TimelineRows::count(m_timeline->timeLines(), m_timeline->showsLoadingRow())
                    : 0;
}

qreal SinaWeiboViewController::heightForRow(int row) const {
  return TimelineRows::height<WeiboPreViewCell>(m_timeline->timeLines(), row);
}

QGraphicsWidget *SinaWeiboViewController::cellForRow(TimelineTableView &table, int row) {
  return TimelineRows::cell<WeiboPreViewCell>(table, m_timeline->timeLines(), row, kTimelineCell);
}

void SinaWeiboViewController::didSelectRow(int row) {
  const QVariantList &posts = m_timeline->timeLines();
  QNDrawerViewController *drawer = QNDrawerViewController::drawerViewController(this);
  // Rows past the posts, such as the loading row, open nothing.
  if (row >= posts.size() || !drawer)
    return;
  auto *detail = new SinaWeiboDetailViewController;
  detail->setWeiboEngine(m_weiboEngine);
  detail->setContent(posts.at(row).toMap());
  drawer->pushController(detail, this);
}

void SinaWeiboViewController::didScroll() {
  TimelineRows::loadOlderAtEnd(m_timeline, *m_table);
}

void SinaWeiboViewController::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  m_table->resize(size().width(), std::max<qreal>(0, size().height() - kBarHeight));
}

void SinaWeiboViewController::showEvent(QShowEvent *event) {
  QGraphicsWidget::showEvent(event);
  // The engine is created on the first show, from the default settings.
  if (!m_weiboEngine)
    setWeiboEngine(std::make_shared<QNWeiboEngine>(SocialSettings::fromDefaults()));
  askForLogin();
  // Each begin is paired with the end in hideEvent.
  UsageAnalytics::shared().beginEvent(QStringLiteral("weibo"));
}

void SinaWeiboViewController::askForLogin() {
  // The login state is read only after the engine has restored it. Until then a single-shot
  // connection runs this again once, on restored.
  if (!m_weiboEngine->isRestored()) {
    connect(m_weiboEngine.get(), &QNWeiboEngine::restored, this,
            &SinaWeiboViewController::askForLogin, Qt::SingleShotConnection);
    return;
  }
  if (!m_weiboEngine->isLogined() && m_weiboEngine->delegate() == this)
    pushLogin();
}

void SinaWeiboViewController::hideEvent(QHideEvent *event) {
  QGraphicsWidget::hideEvent(event);
  UsageAnalytics::shared().endEvent(QStringLiteral("weibo"));
}

void SinaWeiboViewController::paint(QPainter *painter, const QStyleOptionGraphicsItem *,
                                    QWidget *) {
  // The body is grey and the 40-point filter bar black.
  painter->fillRect(rect(), QColor(128, 128, 128));
  painter->fillRect(QRectF(0, 0, size().width(), kBarHeight), Qt::black);
}
