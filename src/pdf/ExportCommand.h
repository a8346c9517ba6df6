#pragma once

#include <QStringList>

class QTextStream;

// "quill export --home DIR --notebook N [--page P] --format pdf|png --output PATH":
// writes the N-th notebook of the shelf (from 1), or its page P (from 1), with
// PageExport, and only reads the notes folder. Runs without a window; the
// resource folder must be set. The exit codes:
//   0 written; 2 wrong arguments; 3 no such home, notes folder or notebook;
//   4 no such page; 5 the output could not be written.
namespace ExportCommand {
enum Exit { Written = 0, Usage = 2, NoNotebook = 3, NoPage = 4, NotWritten = 5 };

// arguments: those after "export"; messages go to err.
int run(const QStringList &arguments, QTextStream &err);
QString usage();
} // namespace ExportCommand
