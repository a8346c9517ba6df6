#pragma once

#include <QGraphicsWidget>
#include <QVariantMap>

class AttributedLabel;
class ImageLoadView;

// The box showing a quoted (forwarded) Weibo post inside a row or the detail:
// a rounded grey plate, the quoted post's text with its author in front, and
// its picture when it has one (a tap opens the full-size picture). Main
// thread.
class WeiboReferenceView : public QGraphicsWidget {
  Q_OBJECT
public:
  static constexpr qreal kWidth = 320;

  explicit WeiboReferenceView(QGraphicsItem *parent = nullptr);

  // Fills the box from the quoted post and sets its height.
  void updateWithDataDictionary(const QVariantMap &quoted);
  // The height a box for the quoted post takes.
  static qreal heightWithData(const QVariantMap &quoted);

  AttributedLabel *textLabel() const { return m_textLabel; }
  ImageLoadView *imageView() const { return m_imageView; }

  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  void resizeEvent(QGraphicsSceneResizeEvent *event) override;

private:
  AttributedLabel *m_textLabel;
  ImageLoadView *m_imageView;
  QString m_originalPic;
};
