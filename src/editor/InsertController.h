#pragma once

#include "media/MediaFolder.h"

#include <QGraphicsObject>
#include <QPointer>
#include <QStringList>

class NotePageController;
class QNButton;

// The insert menu, titled "INSERT", that the editor shows in the shared
// popover from its insert button: one row per item, in the order "SELECT
// BACKGROUND", ("TAKE PICTURE" when a camera is present), "INSERT PICTURE",
// ("RECORD VIDEO" with a camera), "INSERT LOCAL VIDEO", "INSERT RECORD",
// "INSERT MUSIC", ("PASTE" when the clipboard holds a picture). A new menu is
// made at each tap, so its rows reflect the camera and the clipboard then.
// Each choice leads to the screen that supplies it and is counted as the
// usage event "insert". The editor and the button are not owned. Main thread.
class InsertController : public QGraphicsObject {
  Q_OBJECT
public:
  static constexpr qreal kWidth = 250;
  static constexpr qreal kRowHeight = 45;

  explicit InsertController(QGraphicsItem *parent = nullptr);

  void setButton(QNButton *button);
  void setNotePageController(NotePageController *editor);

  // The menu's localised title.
  QString title() const;
  // The localised texts of the rows, in menu order.
  QStringList methods() const { return m_methods; }
  // The keys behind the rows.
  QStringList methodKeys() const { return m_keys; }
  QSizeF contentSizeForViewInPopover() const;
  // Row index's rectangle in the menu's coordinates.
  QRectF rowRect(int index) const;
  // The row pictures (normal, pressed) of row index.
  QString rowPictureName(int index, bool pressed) const;
  // What choosing row index does.
  void selectRow(int index);

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
  int rowAt(const QPointF &point) const;
  // The picture or movie picker, on the folder or on the camera.
  void presentPicker(MediaFolder::Kind kind, bool camera);
  void selectBackground();

  QStringList m_keys;
  QStringList m_methods;
  QPointer<QNButton> m_button;
  QPointer<NotePageController> m_editor;
  int m_pressed = -1;
};
