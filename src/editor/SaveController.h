#pragma once

#include <QGraphicsObject>
#include <QPointer>

class NotePageController;
class QNButton;

// The settings button's menu in the shared popover (220 by 130): "SAVE"
// closes the popover and saves the page under the "SAVING" notice; "SETTINGS"
// closes it and opens the notebook's settings panel. The editor is not
// owned. Main thread.
class SaveController : public QGraphicsObject {
  Q_OBJECT
public:
  static QSizeF contentSizeForViewInPopover() { return {220, 130}; }

  explicit SaveController(QGraphicsItem *parent = nullptr);

  void setNotepageController(NotePageController *editor);
  QNButton *saveButton() const { return m_save; }
  QNButton *settingsButton() const { return m_settings; }

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
  void save();
  void settings();

  QPointer<NotePageController> m_editor;
  QNButton *m_save;
  QNButton *m_settings;
};
