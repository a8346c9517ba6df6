#pragma once

#include <QString>
#include <optional>

// A page background that is one page of a PDF kept in the notebook's resource
// folder, stored as the page's background name "<file>#<page>" (page from 1),
// e.g. "document.pdf#3". A build that does not know the form finds no picture
// of that name and draws the notebook's background instead.
struct PdfBackground {
  QString fileName;  // a plain file name in the resource folder
  int pageIndex = 0; // from 0

  QString backgroundName() const;
  // The reference a background name holds; nothing for any other name.
  static std::optional<PdfBackground> fromBackgroundName(const QString &name);
};
