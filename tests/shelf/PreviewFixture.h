#pragma once

#include "ShelfFixture.h"

#include <QColor>
#include <QStringList>
#include <memory>

class NoteBook;
class NotePageController;
class PagePreviewController;

// A notebook of pageCount pages (shown first on the shelf), each with a
// stored thumbnail of its own plain colour, open in the real page editor at
// page pageIndex over the app's scene of ShelfFixture.
struct PreviewFixture : ShelfFixture {
  explicit PreviewFixture(int pageCount, int pageIndex = 0);
  ~PreviewFixture();

  static QColor pageColour(int page);
  // Taps the editor's list button and waits for the preview to come in.
  PagePreviewController *openPreview();
  // Runs every thumbnail read to its end and hands the results over.
  void settleThumbnails();
  void tapItem(const QGraphicsItem *item);
  // The page list as stored: a notebook read afresh from its info file.
  QStringList storedPages() const;
  // The page count that the catalogue file lists for the notebook.
  int cataloguePageCount() const;
  // Which page a tile shows, by the colour at its centre (-1: none of the pages).
  int pageShownBy(const QGraphicsItem *tile);
  int pageOfColour(const QColor &shown) const;

  std::shared_ptr<NoteBook> book;
  QStringList pages;
  NotePageController *editor = nullptr;
};
