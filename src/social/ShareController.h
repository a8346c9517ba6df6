#pragma once

#include "ShareSource.h"

#include <QGraphicsObject>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class NoteBook;

// The share menu the editor shows in the shared popover from its share button:
// "Share App Via Email", "Share Current Page Via Email", "Share App Via
// Tweetter", "Tweet Current Page", "Share App On Facebook", "Share Current
// Page On Facebook", "Save as picture", "Export PDF", then "Sign Out Of
// Twitter" and "Sign Out Of Facebook" (the stored login removed, "Signed
// Out"), one 45-point row each. Choosing a row closes the popover, then runs
// the entry: the page entries take a picture of the page item when chosen.
// Composers open on the page item's scene. "Save as picture" keeps that
// picture in the pictures folder (PictureAlbumSaver). "Export PDF" asks for a
// file name, has the editor store the open page, then writes the notebook's
// pages as one PDF on a worker (from the notebook's stored record, read
// afresh there) and tells the outcome: "PDF EXPORTED" or "PDF NOT EXPORTED".
// The page item and notebook are not owned. Main thread.
class ShareController : public QGraphicsObject {
  Q_OBJECT
public:
  static constexpr qreal kRowHeight = 45;
  // Asks for the PDF's path, suggesting one; empty when the user gave none.
  using PdfPathChooser = std::function<QString(const QString &suggested)>;

  explicit ShareController(QGraphicsItem *parent = nullptr);

  void setPageView(QGraphicsObject *page) { m_page = page; }
  // The notebook the export writes; storePage keeps the open page's edits
  // first (false when that failed: nothing is exported).
  void setNoteBook(std::shared_ptr<NoteBook> book, std::function<bool()> storePage);
  // The desktop's save dialog unless set (tests answer for the user).
  static void setPdfPathChooser(PdfPathChooser chooser);
  QList<ShareSource> sources() const { return m_sources; }
  QSizeF contentSizeForViewInPopover() const;
  QRectF rowRect(int index) const;
  void selectRow(int index);

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
  QImage pagePicture() const;
  void exportPdf();
  template <typename Engine> static void signOut(Engine *engine);
  int rowAt(const QPointF &point) const;

  QList<ShareSource> m_sources;
  QPointer<QGraphicsObject> m_page;
  std::weak_ptr<NoteBook> m_book;
  std::function<bool()> m_storePage;
  int m_pressed = -1;
};
