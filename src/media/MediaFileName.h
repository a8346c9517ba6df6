#pragma once

#include <QString>

// Names of the files the recorder and the music import make: the MD5 digest
// of the current time's text (whole seconds since 1970, "%i"), moved on to
// the next second while that digest was already given out in this run or a
// file of that name, with or without the suffix, lies in the folder. Two
// takes or copies made within one second so never share a file, even once
// the first has left the folder for a notebook. Any thread.
namespace MediaFileName {

// The new file's full path in folder; suffix is appended as given (".caf").
QString newPath(const QString &folder, const QString &suffix);

} // namespace MediaFileName
