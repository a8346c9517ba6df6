/*
 * Builds the isolated environment the PDF tests share. The constructor points the home folder at a
 * fresh temporary directory, then creates folders under it and reads the catalogue, so every later
 * path resolves inside that directory. writePdf draws test PDFs, installTutorial copies the
 * tutorial notebook in, and notesFiles snapshots the notes folder so tests can prove it unchanged.
 */
#include "PdfFixture.h"

#include "common/FolderPaths.h"
#include "common/UsageAnalytics.h"
#include "store/NoteBookManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

PdfFixture::PdfFixture() {
  setHomeFolder(dir.path());
  QDir().mkpath(libraryPathWithName("Caches"));
  QDir().mkpath(temporaryPathWithName(""));
  setResourceFolder(QStringLiteral(QUILL_RESOURCE_DIR));
  UsageAnalytics::shared().setLogFile({});
  // Re-read on the shared manager for each fixture, so each test starts from this home's
  // catalogue.
  NoteBookManager::sharedNoteBookManager().initData();
}

QString PdfFixture::writePdf(const QString &name, const QList<QColor> &colours) const {
  const QString file = path(name);
  QPdfWriter writer(file);
  // A4 without margins at 72 dpi makes painter units PDF points and the viewport the whole page.
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF());
  writer.setResolution(72);
  QPainter painter(&writer);
  for (qsizetype i = 0; i < colours.size(); ++i) {
    // The first page exists once the painter opens; calling newPage before it would add a blank
    // page.
    if (i > 0)
      writer.newPage();
    const QRect page = painter.viewport();
    // Inset 50 at the sides and bottom and 100 at the top, leaving white around the block and a
    // band for the heading at y 60.
    painter.fillRect(page.adjusted(50, 100, -50, -50), colours[i]);
    painter.drawText(QPointF(50, 60), QStringLiteral("Page %1").arg(i + 1));
  }
  return file;
}

void PdfFixture::installTutorial() const {
  const QString source = QStringLiteral(QUILL_RESOURCE_DIR "/Notes_EN");
  const QString notes = NoteBookManager::notesFolder();
  QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString from = files.next();
    // Cutting off the source prefix mirrors the Notes_EN layout under the notes folder.
    const QString to = notes + from.mid(source.size());
    QDir().mkpath(QFileInfo(to).path());
    QFile::copy(from, to);
  }
  // Re-read so the manager lists the copied notebook.
  NoteBookManager::sharedNoteBookManager().initData();
}

QMap<QString, QByteArray> PdfFixture::notesFiles() const {
  QMap<QString, QByteArray> found;
  // Hidden files are included; keys are full paths, so comparing two maps compares both the set of
  // files and their contents.
  QDirIterator files(path(QStringLiteral("Library/Notes")), QDir::Files | QDir::Hidden,
                     QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    file.open(QIODevice::ReadOnly);
    found.insert(file.fileName(), file.readAll());
  }
  return found;
}
