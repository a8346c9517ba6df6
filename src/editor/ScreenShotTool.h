#pragma once

#include "sketch/NoteBookTool.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <optional>

class QGraphicsObject;
class SceneWidgetOverlay;
class ScreenShotMask;
class ScreenShotView;

// Posted by the screenshot tool (object: the tool). EXTRACT carries the picture under
// kExcerptImageKey and the rectangle in scene coordinates under kExcerptFrameInWindowKey; the
// cancel notice (a touch outside the rectangle) carries nothing.
inline const QString kScreenShotToolExtractNotification =
    QStringLiteral("ScreenShotToolExtractNotification");
inline const QString kScreenShotToolCanceledNotification =
    QStringLiteral("ScreenShotToolCanceledNotification");

// The tool that cuts a rectangle out of whatever the editor shows (the page
// and the drawer beside it). While active, a transparent mask over the
// delegate's view (the whole editor) takes the touches: a drag of more than
// 10 points makes the rectangle, a drag inside moves it, one from its
// bottom-right 20 by 20 points resizes it, and a touch outside posts the
// cancel notice. Each release shows the menu: EXTRACT (the picture goes to
// the page by notification), SAVE (a PNG in the pictures folder, then a
// notice saying whether it was written), COPY (the clipboard) and SHARE (the
// Twitter composer). Web pages in the drawer show as their snapshots while
// the tool is on, so they are in the picture and the mask takes their
// touches. One shared instance for the whole run. Main thread.
class ScreenShotTool : public NoteBookTool {
public:
  static constexpr qreal kStartSide = 5;
  static constexpr qreal kShowDistance = 10;
  static constexpr qreal kResizeCorner = 20;

  static ScreenShotTool *sharedScreenShotTool();

  void activate() override;
  void deactivate() override;
  // Takes the rectangle away and forgets the finger; the tool stays on.
  void clear();
  void touchesBegan(const QList<ToolTouch> &touches) override;
  void touchesMoved(const QList<ToolTouch> &touches) override;
  void touchesEnded(const QList<ToolTouch> &touches) override;
  void touchesCancelled(const QList<ToolTouch> &touches) override;

  // The selection, or null; its frame is in the editor's coordinates.
  ScreenShotView *screenShotView() const;
  bool isRectangleShown() const;
  ScreenShotMask *mask() const;
  // What lies inside the rectangle, without the selection's own drawing, at scale 2.
  QImage getSelectedImage();

  // The menu's actions.
  void extract();
  void store();
  void copy1();
  void share();

  ScreenShotTool(const ScreenShotTool &) = delete;
  ScreenShotTool &operator=(const ScreenShotTool &) = delete;

private:
  ScreenShotTool() = default;
  QGraphicsObject *editingView();
  void removeRectangle();
  void showMenu();
  // Web pages over the scene show as snapshots while the tool is on.
  void coverOverlays(bool cover);

  QPointer<ScreenShotMask> m_mask;
  QPointer<ScreenShotView> m_view;
  QList<QPointer<SceneWidgetOverlay>> m_covered;
  std::optional<int> m_trackingTouch;
  QPointF m_startPoint;
  bool m_moving = false;
  bool m_resizing = false;
  bool m_creating = false;
};
