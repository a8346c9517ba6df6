#pragma once

#include "common/NotificationCenter.h"

#include <QGraphicsWidget>
#include <QPointer>
#include <QUrl>
#include <memory>

class LineField;
class QNBookmarkManager;
class QNActivityIndicator;
class QNButton;
class QNWebView;
class URLAutoComplete;

// The browser card of the drawer, 620 points wide: back, forward, add
// bookmark (not while a page loads), the address field, reload, the bookmark
// list and zoom over the page (QNWebView). A spinner stands in for reload
// while a page loads, and a failed load says "NetWork Fail" when the network
// is down. The address field completes from the history and bookmarks as the
// user types (a list below it); visited pages enter the history of
// "bookmark.plist" in the documents folder. It opens the addresses sent with
// "QNWebViewOpenURLNotification". One popover at a time lies over the page
// (completion, bookmark list or add form). Main thread only.
class QNWebViewController : public QGraphicsWidget {
  Q_OBJECT
public:
  static constexpr qreal kWidth = 620;
  static constexpr qreal kBarHeight = 50;

  explicit QNWebViewController(QGraphicsItem *parent = nullptr);
  ~QNWebViewController() override;

  // The page a new browser opens with (the portal home page unless set).
  static void setStartPage(const QUrl &url);

  QNWebView *webView() const { return m_web; }
  LineField *urlTextField() const { return m_field; }
  QNBookmarkManager &bookmarks() const { return *m_bookmarks; }
  QNButton *button(const QString &name) const;
  // The popover shown now, or null.
  QGraphicsWidget *popover() const { return m_popover; }

  // Opens the address field's text (go:); a refused address shows a notice.
  void go();
  void addBookmark();
  void bookMark();
  void zoom();

protected:
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
  void layoutBar();
  void updateButtons();
  void showLoading(bool loading);
  void loadFinished(bool ok);
  void showCompletion();
  void showPopover(QGraphicsWidget *popover, qreal x);
  void closePopover();
  void showBookmarkList();

  std::unique_ptr<QNBookmarkManager> m_bookmarks;
  std::unique_ptr<URLAutoComplete> m_completion;
  QNWebView *m_web;
  LineField *m_field;
  QNActivityIndicator *m_loading;
  QList<QNButton *> m_buttons;
  QPointer<QGraphicsWidget> m_popover;
  NotificationObservation m_openObservation;
};
