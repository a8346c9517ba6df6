#pragma once

#include "sketch/Drawable.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <vector>

// The journal of one page, "<identifier>.journal" beside its page file: what
// changed on the page since it was last stored, appended entry by entry as
// it happens, so that a run that ends without saving loses none of it. It
// starts with a header naming the generation of its first entries; each entry
// is framed by its length and a CRC-32, so a tail cut short by a crash reads
// as the whole entries before it. Entries: a stroke added to the handwriting
// (its drawable and a number for it), a stroke taken away again (that number),
// the handwriting as a picture (after a change the strokes alone cannot say,
// such as undoing a stroke that was already stored), the page's records with
// the widget files they changed, and the start of the next generation.
//
// Each save of the page takes the generations so far and stages their number
// in "<identifier>.journaled" together with the page file and sketch; a
// replay skips the generations that number covers, so a crash between a save
// and the journal's clean-up never draws a stroke twice.
// These functions make and read the bytes; they keep no state. Any thread.
class PageJournal {
public:
  // The records of the page as the editor had them, each as its page-file
  // text, and the widget files they need (file name in the resource folder
  // and bytes).
  struct Records {
    QList<QByteArray> texts;
    QList<QPair<QString, QByteArray>> files;
  };

  // What the journal's generations after the covered one add up to.
  struct Replay {
    QImage picture;                   // null: the stored sketch is the base
    std::vector<DrawablePtr> strokes; // drawn over the base, oldest first
    std::optional<Records> records;
    quint64 lastGeneration = 0;
    bool changesSketch() const { return !picture.isNull() || !strokes.empty(); }
    bool isEmpty() const { return !changesSketch() && !records; }
  };

  static QByteArray header(quint64 firstGeneration);
  // The entry's payload framed for the file.
  static QByteArray frame(const QByteArray &payload);
  static QByteArray strokeAdded(quint32 number, const Drawable &item);
  static QByteArray strokeRemoved(quint32 number);
  static QByteArray sketchPicture(const QImage &picture);
  static QByteArray records(const Records &records);
  static QByteArray nextGeneration(quint64 generation);

  // Reads the journal at path; a missing file replays as empty, a broken
  // one as its whole entries before the break (with a log line).
  static Replay replay(const QString &path, quint64 coveredGeneration);
  // The generation a "journaled" file names; 0 when missing or unreadable.
  static quint64 readCovered(const QString &markPath);
  static QByteArray coveredText(quint64 generation);
};
