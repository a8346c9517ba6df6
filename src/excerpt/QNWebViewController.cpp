/*
 * Builds the browser card: a bar of six drawn buttons, an address field and a spinner above a
 * QNWebView that fills the rest. The web view's signals drive button state, the spinner, the
 * address text and history recording into QNBookmarkManager. The address field feeds
 * URLAutoComplete, whose results appear in a ListPanel popover. Only one popover exists at a time,
 * tracked in m_popover: completion, bookmark list or add form. showPopover and closePopover also
 * set the web overlay's covered state. Buttons are found by object name through button(), so those
 * names tie creation, wiring and layout together.
 */
#include "QNWebViewController.h"

#include "BookmarkAddViewController.h"
#include "LineField.h"
#include "ListPanel.h"
#include "QNBookmark.h"
#include "QNBookmarkManager.h"
#include "QNDrawerViewController.h"
#include "QNWebView.h"
#include "TypedAddress.h"
#include "URLAutoComplete.h"
#include "common/ExcerptNotifications.h"
#include "common/Localization.h"
#include "common/QNActivityIndicator.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "common/SceneWidgetOverlay.h"
#include "shell/Reachability.h"

#include <QPainter>

namespace {
constexpr qreal kButton = 40;
constexpr qreal kGap = 4;

// A function-local static, filled from portalHomePage on first use. setStartPage only affects
// cards constructed afterwards.
QUrl &startPage() {
  static QUrl page = portalHomePage();
  return page;
}

// Draws a 40-point square: a rounded plate inset to (2, 4, 36, 32), darker when pressed, with the
// glyph centred over the whole square.
QPixmap plate(const QString &glyph, bool pressed) {
  const int side = int(kButton);
  QPixmap picture(side, side);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(pressed ? QColor(150, 156, 168) : QColor(205, 209, 216));
  painter.drawRoundedRect(QRectF(2, 4, kButton - 4, kButton - 8), 6, 6);
  QFont font;
  font.setPixelSize(20);
  painter.setFont(font);
  painter.setPen(QColor(45, 50, 60));
  painter.drawText(QRectF(0, 0, kButton, kButton), Qt::AlignCenter, glyph);
  return picture;
}
} // namespace

void QNWebViewController::setStartPage(const QUrl &url) {
  startPage() = url;
}

QNWebViewController::QNWebViewController(QGraphicsItem *parent)
    : QGraphicsWidget(parent),
      m_bookmarks(std::make_unique<QNBookmarkManager>(QNBookmarkManager::defaultPath())),
      m_completion(std::make_unique<URLAutoComplete>(*m_bookmarks)), m_web(new QNWebView(this)),
      m_field(new LineField(200, localizedString(QStringLiteral("PLEASE INPUT URL")), this)),
      m_loading(new QNActivityIndicator(this)) {
  QNDrawerViewController::setWidthInDrawer(this, kWidth);
  setFlag(ItemClipsChildrenToShape);
  // Object names set here are the keys that button() and layoutBar look up. Renaming one here
  // without the others makes button() return null.
  const std::pair<const char *, QString> buttons[] = {
      {"back", QStringLiteral("\u25C0")},     {"forward", QStringLiteral("\u25B6")},
      {"addBookmark", QStringLiteral("+")},   {"reload", QStringLiteral("\u27F3")},
      {"bookMark", QStringLiteral("\u2605")}, {"zoom", QStringLiteral("\u2922")}};
  for (const auto &[name, glyph] : buttons) {
    auto *button = new QNButton(plate(glyph, false), plate(glyph, true), this);
    button->setObjectName(QString::fromLatin1(name));
    m_buttons.append(button);
  }
  connect(button(QStringLiteral("back")), &QNButton::clicked, m_web, &QNWebView::goBack);
  connect(button(QStringLiteral("forward")), &QNButton::clicked, m_web, &QNWebView::goForward);
  connect(button(QStringLiteral("reload")), &QNButton::clicked, m_web, &QNWebView::reload);
  connect(button(QStringLiteral("addBookmark")), &QNButton::clicked, this,
          &QNWebViewController::addBookmark);
  connect(button(QStringLiteral("bookMark")), &QNButton::clicked, this,
          &QNWebViewController::bookMark);
  connect(button(QStringLiteral("zoom")), &QNButton::clicked, this, &QNWebViewController::zoom);

  // The popover is closed before go, so a completion list does not stay over the page being
  // loaded.
  connect(m_field, &LineField::returnPressed, this, [this] {
    closePopover();
    go();
  });
  // A page load is stopped once editing begins, and completion is shown at once for whatever text
  // is already in the field.
  connect(m_field, &LineField::editingBegan, this, [this] {
    m_web->stop();
    m_completion->setKeyWords(m_field->text());
    showCompletion();
  });
  connect(m_field, &LineField::edited, this, [this](const QString &text) {
    // Only typing with focus refreshes the list, and only when setKeyWords returns true.
    // Programmatic setText calls made while the field lacks focus do not open completion.
    if (m_field->hasFocus() && m_completion->setKeyWords(text))
      showCompletion();
  });
  m_loading->setColor(QColor(120, 124, 132));
  // Scaling around the centre keeps the spinner centred where layoutBar puts it.
  m_loading->setTransformOriginPoint(m_loading->boundingRect().center());
  m_loading->setScale(0.6);
  m_loading->hide();
  connect(m_web, &QNWebView::loadStarted, this, [this] {
    showLoading(true);
    updateButtons();
  });
  connect(m_web, &QNWebView::historyChanged, this, &QNWebViewController::updateButtons);
  connect(m_web, &QNWebView::loadFinished, this, &QNWebViewController::loadFinished);
  // The address shown follows the page only while the user is not typing, so their text is never
  // overwritten.
  connect(m_web, &QNWebView::urlChanged, this, [this](const QUrl &url) {
    if (!m_field->hasFocus())
      m_field->setText(url.toString());
  });
  m_openObservation = NotificationObservation(
      kQNWebViewOpenURLNotification, nullptr, this, [this](const Notification &note) {
        const QString url = note.userInfo.value(kExcerptURLKey).toString();
        // A missing key gives a null string and is ignored. An empty string still goes through go.
        if (url.isNull())
          return;
        m_field->setText(url);
        go();
      });
  // The resize triggers resizeEvent, which lays out the bar and the web view before the start page
  // begins loading.
  resize(kWidth, 1024);
  m_web->loadHttpUrl(startPage());
  updateButtons();
}

QNWebViewController::~QNWebViewController() = default;

QNButton *QNWebViewController::button(const QString &name) const {
  for (QNButton *button : m_buttons) {
    if (button->objectName() == name)
      return button;
  }
  return nullptr;
}

void QNWebViewController::go() {
  const QUrl url = addressFromTypedText(m_field->text());
  // Focus is cleared first, so later urlChanged and loadFinished updates may rewrite the field
  // again.
  m_field->clearFocus();
  if (!url.isValid()) {
    QNAlertView::alertWithTitle(localizedString(QStringLiteral("TIP")),
                                localizedString(QStringLiteral("ADDRESS REFUSED")),
                                QNAlertTypeNotice);
    return;
  }
  m_field->setText(url.toString());
  m_web->loadHttpUrl(url);
}

void QNWebViewController::loadFinished(bool ok) {
  showLoading(false);
  updateButtons();
  // A page that fails for any other reason says so itself (the engine's error page).
  if (!ok && !Reachability().isReachable())
    QNAlertView::alertWithTitle(localizedString(QStringLiteral("TIP")),
                                localizedString(QStringLiteral("NetWork Fail")), QNAlertTypeNotice);
  const QUrl url = m_web->url();
  if (!m_field->hasFocus())
    m_field->setText(url.toString());
  // Only successful loads with an address enter the history, with the title as title() gives it,
  // possibly "blank".
  if (ok && !url.isEmpty())
    m_bookmarks->addHistory(QNBookmark(url.toString(), m_web->title()));
}

// While a page loads a small spinner stands in the reload button's place.
void QNWebViewController::showLoading(bool loading) {
  button(QStringLiteral("reload"))->setVisible(!loading);
  m_loading->setVisible(loading);
  if (loading)
    m_loading->startAnimating();
  else
    m_loading->stopAnimating();
}

void QNWebViewController::updateButtons() {
  // A page still loading has no title or final address to bookmark yet.
  button(QStringLiteral("addBookmark"))->setEnabled(!m_web->isLoading());
  button(QStringLiteral("back"))->setEnabled(m_web->canGoBack());
  button(QStringLiteral("forward"))->setEnabled(m_web->canGoForward());
}

// With no results, any ListPanel popover is closed, including a bookmark list. Other popovers
// stay.
void QNWebViewController::showCompletion() {
  if (m_completion->resultCount() == 0) {
    if (qobject_cast<ListPanel *>(m_popover))
      closePopover();
    return;
  }
  auto *list = qobject_cast<ListPanel *>(m_popover);
  // An existing completion list is reused and only its rows are replaced. A new one replaces
  // whatever popover was up.
  if (!list || list->objectName() != QLatin1String("completion")) {
    list = new ListPanel(QString(), localizedString(QStringLiteral("CLEAR HISTORY")), false, this);
    list->setObjectName(QStringLiteral("completion"));
    connect(list, &ListPanel::rowTapped, this, [this](int row) {
      // row indexes the current results. An out-of-range row gives an empty map and so a default
      // bookmark.
      const QNBookmark chosen = QNBookmark::fromDataDic(m_completion->results().value(row).toMap());
      closePopover();
      m_field->setText(chosen.url());
      go();
    });
    connect(list, &ListPanel::buttonTapped, this, [this] {
      m_bookmarks->cleanHistory();
      m_completion->reload();
      closePopover();
    });
    showPopover(list, m_field->x());
  }
  QList<ListPanel::Row> rows;
  for (const QVariant &entry : m_completion->results()) {
    const QVariantMap history = entry.toMap();
    rows.append({history.value(QStringLiteral("title")).toString(),
                 history.value(QStringLiteral("url")).toString()});
  }
  list->setRows(rows);
}

void QNWebViewController::bookMark() {
  auto *list = new ListPanel(localizedString(QStringLiteral("BOOKMARK")), QString(), true, this);
  list->setObjectName(QStringLiteral("bookmarks"));
  // Tapping the bookmark already shown only closes the list, with no reload.
  connect(list, &ListPanel::rowTapped, this, [this](int row) {
    const std::optional<QNBookmark> chosen = m_bookmarks->bookmarkAtIndex(row);
    closePopover();
    if (chosen && QUrl(chosen->url()) != m_web->url()) {
      m_field->setText(chosen->url());
      go();
    }
  });
  connect(list, &ListPanel::deleteTapped, this, [this](int row) {
    m_bookmarks->removeBookmarkAtIndex(row);
    showBookmarkList();
  });
  // The list's right edge lines up with the star button's right edge. showPopover then clamps it
  // into the card.
  showPopover(list, button(QStringLiteral("bookMark"))->x() + kButton - ListPanel::kWidth);
  // Called after showPopover because it fills whatever m_popover holds.
  showBookmarkList();
}

void QNWebViewController::showBookmarkList() {
  auto *list = qobject_cast<ListPanel *>(m_popover);
  if (!list)
    return;
  QList<ListPanel::Row> rows;
  for (int i = 0; i < m_bookmarks->bookmarkCount(); ++i) {
    // Dereferenced without a check; indexes run from 0 to bookmarkCount - 1.
    const QNBookmark bookmark = *m_bookmarks->bookmarkAtIndex(i);
    rows.append({bookmark.title(), bookmark.url()});
  }
  list->setRows(rows);
}

void QNWebViewController::addBookmark() {
  auto *form =
      new BookmarkAddViewController(m_web->title(), m_web->url().toString(), *m_bookmarks, this);
  connect(form, &BookmarkAddViewController::bookmarkAddControllerDone, this,
          &QNWebViewController::closePopover);
  connect(form, &BookmarkAddViewController::bookmarkAddControllerCanceled, this,
          &QNWebViewController::closePopover);
  showPopover(form, button(QStringLiteral("addBookmark"))->x());
}

void QNWebViewController::zoom() {
  QNDrawerViewController *drawer = QNDrawerViewController::drawerViewController(this);
  if (!drawer)
    return;
  const qreal whole = drawer->size().width();
  // Toggles the card between the drawer's full width and kWidth. The 10-point margin absorbs small
  // differences: at a 1024 drawer, 620 < 1014 widens the card, and 1024 narrows it back to 620.
  drawer->setCardWidth(this, size().width() < whole - 10 ? whole : kWidth);
}

void QNWebViewController::showPopover(QGraphicsWidget *popover, qreal x) {
  // Any earlier popover is removed first, keeping m_popover the only one.
  closePopover();
  m_popover = popover;
  // x is clamped to 0 to width minus the popover's width, and the popover sits directly under the
  // bar.
  popover->setPos(qBound(0.0, x, size().width() - popover->size().width()), kBarHeight);
  m_web->overlay()->setCovered(true);
}

void QNWebViewController::closePopover() {
  if (m_popover) {
    m_popover->hide();
    // deleteLater instead of delete, since this is often reached from the popover's own signal
    // handlers.
    m_popover->deleteLater();
  }
  m_popover = nullptr;
  m_web->overlay()->setCovered(false);
}

void QNWebViewController::resizeEvent(QGraphicsSceneResizeEvent *event) {
  QGraphicsWidget::resizeEvent(event);
  layoutBar();
  // The web view takes everything below the bar.
  m_web->setGeometry(0, kBarHeight, size().width(), size().height() - kBarHeight);
}

void QNWebViewController::layoutBar() {
  const qreal width = size().width();
  // At width 620: y is 5, and back, forward and add sit at x 4, 48 and 92, leaving left at 136.
  // Zoom, star and reload sit at 576, 532 and 488, leaving right at 484. The field gets 484 - 136
  // - 4 = 344 points at x 136.
  const qreal y = (kBarHeight - kButton) / 2;
  qreal left = kGap;
  for (const char *name : {"back", "forward", "addBookmark"}) {
    button(QString::fromLatin1(name))->setPos(left, y);
    left += kButton + kGap;
  }
  qreal right = width - kGap;
  for (const char *name : {"zoom", "bookMark", "reload"}) {
    right -= kButton;
    button(QString::fromLatin1(name))->setPos(right, y);
    right -= kGap;
  }
  const QNButton *reload = button(QStringLiteral("reload"));
  // The spinner sits at the reload button's centre, where showLoading swaps one for the other.
  m_loading->setCenter(reload->pos() + QPointF(kButton, kButton) / 2);
  m_field->setTextWidth(right - left - kGap);
  m_field->setPos(left, (kBarHeight - m_field->boundingRect().height()) / 2);
}

void QNWebViewController::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->fillRect(QRectF(0, 0, size().width(), kBarHeight), QColor(226, 229, 235));
  painter->fillRect(QRectF(0, kBarHeight, size().width(), size().height() - kBarHeight), Qt::white);
}
