#pragma once

#include "common/QNButton.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QGraphicsItem;
class QNNavigationItem;
class QNSwitch;

// The page editor's bar items: at the left the back button, a 10 by 20
// spacer and the read/edit switch; at the right the page list and share
// buttons; in the middle, only while the page is editable, the tool buttons
// in their order. Every button carries its tag (data 0) and is found by it,
// the drawer button on the screen's top edge too. At most one button looks
// chosen. Taps are reported by the signals. The navigation item owns the bar
// views (the drawer button is the screen's child); the bar keeps weak
// pointers. Main thread.
class EditorBar : public QObject {
  Q_OBJECT
public:
  enum Tag {
    kTextTag = 100,
    kDictationTag = 101,
    kPenTag = 102,
    kMarkPenTag = 103,
    kEraserTag = 104,
    kInsertTag = 105,
    kScreenshotTag = 106,
    kPageLabelTag = 107,
    kSettingsTag = 108,
    kShareTag = 109,
    kListTag = 110,
    kExcerptTag = 112,
    kEmojiTag = 113,
  };

  // Fills the navigation item's left and right groups; screen holds the drawer button.
  EditorBar(QNNavigationItem *navigationItem, QGraphicsItem *screen, QObject *parent = nullptr);

  // The button with that tag, or null (the tool buttons exist only while editable).
  QNButton *item(int tag) const;
  QNSwitch *modeSwitch() const { return m_modeSwitch; }
  // Shows the switch as editable or not without reporting it, and the tool
  // buttons only while editable; a read-only bar has nothing chosen.
  void setButtons(bool editable);
  QNButton *selectedItem() const { return m_selectedItem; }
  // The previous item loses its chosen look, the new one gets it.
  void setSelectedItem(QNButton *item);

Q_SIGNALS:
  // A tagged button was tapped.
  void itemClicked(QNButton *item);
  void backClicked();
  // The person turned the switch: editable or read-only.
  void modeSwitched(bool editable);

private:
  // A button of the picture and its pressed form (the name with "s" added).
  QNButton *makeItem(int tag, const QString &picture, QGraphicsItem *parent = nullptr);
  void followSwitch();

  QNNavigationItem *m_navigationItem;
  QNSwitch *m_modeSwitch = nullptr;
  QHash<int, QPointer<QNButton>> m_items;
  QPointer<QNButton> m_selectedItem;
};
