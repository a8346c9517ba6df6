#pragma once

#include <QGraphicsObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QGraphicsScene;
class QNActivityIndicator;
class QNButton;
class QWebEngineView;
class SceneWidgetOverlay;

// A service's sign-in page over the whole scene: a dark rounded panel inset
// 10 points, in it a framed container inset 10 more whose top strip holds the
// close button and whose rest shows the page, with a spinner while pages load.
// The page is a Qt WebEngine view laid over the scene (SceneWidgetOverlay) in
// a profile of its own that keeps nothing on disk and caches nothing; only
// http and https pages load.
//
// The service answers by sending the page to the callback address. Any
// navigation on the callback's scheme, host and port, or to its path (other
// than "/") on another host, is that answer: it is never loaded, and accept says whether it
// is the answer expected (the right address carrying the token). Accepted,
// the sign-in ends with true; refused (logged), with false, as it does when a
// page fails to load or the user closes the panel. done runs once, on the main
// thread, as the panel fades out; the panel then deletes itself.
class SignInPanel : public QGraphicsObject {
  Q_OBJECT
public:
  using Accept = std::function<bool(const QUrl &answer)>;
  using Done = std::function<void(bool signedIn)>;

  static constexpr qreal kInset = 10;
  static constexpr qreal kStripHeight = 44;

  // Null (done told false at once) without a scene.
  static SignInPanel *start(QGraphicsScene *scene, const QUrl &page, const QUrl &callback,
                            Accept accept, Done done);
  ~SignInPanel() override;

  QNButton *closeButton() const { return m_close; }
  SceneWidgetOverlay *overlay() const { return m_overlay; }
  QWebEngineView *webView() const;
  bool isLoading() const { return m_loading; }

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
  void loadFinished(bool ok);

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
  SignInPanel(const QRectF &area, const QUrl &callback, Accept accept, Done done);
  bool isAnswer(const QUrl &address) const;
  void answered(const QUrl &address);
  void popIn();
  void finish(bool signedIn);
  void cover();
  QRectF container() const;

  QRectF m_area;
  QUrl m_callback;
  Accept m_accept;
  Done m_done;
  SceneWidgetOverlay *m_overlay;
  QNActivityIndicator *m_spinner;
  QNButton *m_close;
  bool m_popping = false;
  bool m_loading = false;
  bool m_answered = false;
};
