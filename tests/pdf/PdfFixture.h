#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QTemporaryDir>

// A fresh home folder with the real resource folder and the catalogue read
// from it, and the files the PDF tests make: PDFs drawn at test time and the
// tutorial notebook as the app installs it.
class PdfFixture {
public:
  PdfFixture();

  QString home() const { return dir.path(); }
  QString path(const QString &name) const { return dir.filePath(name); }
  // A PDF of one A4 page per colour, each filled with it and headed by its page number as text.
  QString writePdf(const QString &name, const QList<QColor> &colours) const;
  // The app's tutorial notebook, listed first on the shelf.
  void installTutorial() const;
  // Every file under the notes folder with its bytes.
  QMap<QString, QByteArray> notesFiles() const;

private:
  QTemporaryDir dir;
};
