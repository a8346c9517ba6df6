#pragma once

#include <QList>
#include <QString>

class NoteBook;

// Puts back what a run that ended without saving left in page journals: each
// page's journal is replayed onto the page as stored (strokes drawn onto its
// sketch picture as the editor draws them, records and their widget files put
// in place) and the page is saved as the editor saves it, journal mark
// included, before the journal goes. A journal whose page is no longer listed
// goes too. Main thread, before any page is shown.
namespace PageRecovery {

struct Recovered {
  QString notebook; // identifier
  QString page;     // identifier
};

// Every notebook of the shared catalogue; returns the pages recovered.
QList<Recovered> recoverAll();
// True when the page had changes to recover and they are stored now.
bool recoverPage(NoteBook &book, const QString &identifier);

} // namespace PageRecovery
