#pragma once

#include "AttributedText.h"
#include "ExtractedPhoto.h"

#include <QGraphicsWidget>
#include <QPointer>
#include <QVariantMap>

class AttributedLabel;

class ImageLoadView;
class QGraphicsSimpleTextItem;
class QNButton;
class QTimer;

// A post row of a timeline reader: avatar, name, coloured text, an optional picture and a time
// line, on white (light grey while selected). Readers subclass it and fill it from their post
// record, calling the base updateWithDataDictionary first.
//
// Two ways out to the page: the extract button posts "WebviewExtractTextNotification" with
// weiboText() and the row's centre; a long press (not on the button or on the text) lifts a
// picture of the whole row (ExtractedPhoto, at the top of the scene) that follows the finger,
// posting "WeiboPreViewCellExtractPhotoMovedNotifi" on every move and
// "WeiboPreViewCellExtractPhotoDoneNotifi" when the finger lifts or the touch is cancelled;
// the row then forgets the picture. The table holding rows reuses them by identifier(). Main
// thread.
class TimeLinePreViewCell : public QGraphicsWidget {
  Q_OBJECT
public:
  static constexpr qreal kDefaultWidth = 420;
  static constexpr qreal kTextWidth = 320;
  static constexpr qreal kTextFontSize = 18;
  static constexpr qreal kPictureWidth = 180;
  static constexpr qreal kPictureHeight = 130;
  static constexpr int kLongPressMs = 500;
  static constexpr qreal kPressSlop = 10;

  explicit TimeLinePreViewCell(const QString &reuseIdentifier, QGraphicsItem *parent = nullptr);
  ~TimeLinePreViewCell() override;

  QString identifier() const { return m_identifier; }

  // Drops any lifted picture and the selection; subclasses fill the row after it.
  virtual void updateWithDataDictionary(const QVariantMap &post);
  // The base row's height; subclasses compute theirs from the post.
  static qreal heightForContent(const QVariantMap &post);

  void extract();
  // The row as it draws itself, without the extract button.
  QImage imageFromView();

  bool isSelected() const { return m_selected; }
  void setSelected(bool selected);

  ImageLoadView *userHeaderView() const { return m_userHeaderView; }
  QGraphicsSimpleTextItem *userNickLabel() const { return m_userNickLabel; }
  AttributedLabel *weiboContentLabel() const { return m_weiboContentLabel; }
  ImageLoadView *imageView() const { return m_imageView; }
  QGraphicsSimpleTextItem *timeLabel() const { return m_timeLabel; }
  QNButton *extractButton() const { return m_extract; }
  QString weiboText() const { return m_weiboText; }
  ExtractedPhoto *extractedPhoto() const { return m_extractedPhoto; }

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  void setWeiboText(const QString &text) { m_weiboText = text; }
  // Sets the text shown and the text label's height; the picture goes 5 points under it.
  void setContentText(const AttributedText &text);
  // Places the parts that keep to the bottom or right edge; runs on every resize.
  virtual void layoutParts();

  void resizeEvent(QGraphicsSceneResizeEvent *event) override;
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
  void ungrabMouseEvent(QEvent *event) override;
  bool sceneEventFilter(QGraphicsItem *watched, QEvent *event) override;

private:
  void pressAt(const QPointF &point);
  // Moves a lifted picture with the finger; false when there is none.
  bool moveTo(const QPointF &scenePoint, const QPointF &point);
  bool release();
  void longPressed();
  bool dropPhoto();
  void placePicture();

  QString m_identifier;
  ImageLoadView *m_userHeaderView;
  QGraphicsSimpleTextItem *m_userNickLabel;
  AttributedLabel *m_weiboContentLabel;
  ImageLoadView *m_imageView;
  QGraphicsSimpleTextItem *m_timeLabel;
  QNButton *m_extract;
  QTimer *m_pressTimer;
  QPointF m_pressPoint;
  QPointF m_touchLocation;
  QString m_weiboText;
  QPointer<ExtractedPhoto> m_extractedPhoto;
  bool m_selected = false;
};
