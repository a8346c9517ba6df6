#pragma once

#include "ActionSheet.h"

#include <QGraphicsWidget>
#include <QPointer>
#include <QUrl>
#include <functional>

class QImage;
class QNetworkAccessManager;
class SceneWidgetOverlay;

// The browser's page: a real web view laid over the scene where this item
// stands (SceneWidgetOverlay), in a profile of its own under the home folder,
// with the page script "JS_GetSelected.js" in a script world of its own, so
// pages can neither see nor replace it. Only http and https pages load; a
// link to another scheme is refused (mail and telephone links go to the
// desktop). A hold (the web view's context menu: a long touch or the right
// button) opens a menu of what can be clipped there: the selected text, the
// picture (to clip, or to save in the user's pictures folder), the video, the
// link. Clips are posted as the
// hand-over notifications with this view as object; picture bytes are fetched with the page as
// referrer and decoded off the main thread. Main thread only.
class QNWebView : public QGraphicsWidget {
  Q_OBJECT
public:
  explicit QNWebView(QGraphicsItem *parent = nullptr);
  ~QNWebView() override;

  // Loads an http or https address; anything else is ignored.
  void loadHttpUrl(const QUrl &url);
  QUrl url() const;
  // The page's title, or "blank".
  QString title() const;
  bool canGoBack() const;
  bool canGoForward() const;
  bool isLoading() const { return m_loading; }
  void goBack();
  void goForward();
  void reload();
  void stop();
  // The user's zoom of the page (1 is the page's own size), on top of the window's scale.
  void setZoom(qreal zoom);
  qreal zoom() const { return m_zoom; }

  SceneWidgetOverlay *overlay() const { return m_overlay; }
  // The live web widget, for input.
  QWidget *webWidget() const;
  // Evaluates expression in the page script's world; done gets its value on the main thread,
  // unless this view is gone by then.
  void evaluate(const QString &expression, std::function<void(const QVariant &)> done);
  // The clip menu for a hold at point (this item's coordinates); nothing when nothing is there.
  void holdAt(const QPointF &point);
  ActionSheet *actionSheet() const { return m_sheet; }

  // Posts the selected text, starting at the selection's centre; nothing when it is empty.
  void extractSelection();

Q_SIGNALS:
  void loadStarted();
  void loadFinished(bool ok);
  void urlChanged(const QUrl &url);
  void historyChanged();
  // The hold menu is up (or nothing was found there).
  void holdAnswered(bool menuShown);

protected:
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;

private:
  struct Hold;
  void showHoldMenu(const QPointF &point, const Hold &hold);
  // Fetches the picture at source (relative to the page) and hands it to use; a picture that
  // cannot be had gives the notice "Get Image Fail".
  void fetchPicture(const QUrl &source, std::function<void(const QImage &)> use);
  void extractImage(const QUrl &source, const QRectF &frame);
  void extractVideo(const QString &source, const QPointF &point);
  void applyZoom();
  // A rectangle of the page's client area (CSS pixels) in the scene.
  QRectF pageRectToScene(const QRectF &rect) const;

  class Internal;
  Internal *m_view;
  SceneWidgetOverlay *m_overlay;
  QNetworkAccessManager *m_network;
  QPointer<ActionSheet> m_sheet;
  qreal m_zoom = 1;
  bool m_loading = false;
};
