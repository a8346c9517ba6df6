/*
 * Parses the arguments into a request, sets the home folder from it, checks that the catalogue
 * reads whole, then looks up the notebook and its pages and hands them to PageExport. Checks run
 * in this order: arguments, catalogue, notebook, page, where the output goes, then the write. Each
 * failure writes one line to err and returns that step's exit code.
 */
#include "ExportCommand.h"

#include "PageExport.h"
#include "common/FolderPaths.h"
#include "common/PropertyList.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <numeric>

namespace {
// Filled by parse. notebook and page count from 1, and 0 means not given; page 0 stands for the
// whole notebook.
struct Request {
  QString home;
  int notebook = 0;
  int page = 0;
  PageExport::Format format = PageExport::Format::Pdf;
  QString output;
};

// Any text that is not a number above zero gives 0, so "abc", "0" and "-3" all read as not given.
int positive(const QString &text) {
  bool number = false;
  const int value = text.toInt(&number);
  return number && value > 0 ? value : 0;
}

// The request, or an empty text in error's place when an argument is wrong.
std::optional<Request> parse(const QStringList &arguments, QString *error) {
  Request request;
  QString format;
  // Arguments come in name and value pairs, so i steps by 2. When an option is repeated, the later
  // value replaces the earlier one.
  for (qsizetype i = 0; i < arguments.size(); i += 2) {
    const QString &name = arguments[i];
    // A name with no value after it, such as a lone "--home", stops here before any value is read.
    if (i + 1 >= arguments.size()) {
      *error = QStringLiteral("%1 needs a value").arg(name);
      return std::nullopt;
    }
    const QString &value = arguments[i + 1];
    if (name == QLatin1String("--home"))
      request.home = value;
    else if (name == QLatin1String("--notebook"))
      request.notebook = positive(value);
    else if (name == QLatin1String("--page"))
      request.page = positive(value);
    else if (name == QLatin1String("--format"))
      format = value;
    else if (name == QLatin1String("--output"))
      request.output = value;
    else {
      *error = QStringLiteral("unknown option %1").arg(name);
      return std::nullopt;
    }
    // An empty value, or a notebook or page that is not a number from 1, rejects the whole request
    // even though it was stored above.
    if (value.isEmpty() ||
        ((name == QLatin1String("--notebook") || name == QLatin1String("--page")) &&
         positive(value) == 0)) {
      *error =
          QStringLiteral("%1 needs a value (a number from 1 for pages and notebooks)").arg(name);
      return std::nullopt;
    }
  }
  // An absent --format leaves format empty, which is neither png nor pdf, so the format is
  // required in effect.
  if (format == QLatin1String("png"))
    request.format = PageExport::Format::Png;
  else if (format != QLatin1String("pdf")) {
    *error = QStringLiteral("--format must be pdf or png");
    return std::nullopt;
  }
  // --page is the only optional one. When it is left out, page stays 0, which exports every page.
  if (request.home.isEmpty() || request.notebook == 0 || request.output.isEmpty()) {
    *error = QStringLiteral("--home, --notebook, --format and --output are needed");
    return std::nullopt;
  }
  return request;
}

// Compares absolute paths as text against the folder plus a trailing slash, so a sibling such as
// "notes2" is not taken for something inside "notes".
bool insideFolder(const QString &path, const QString &folder) {
  const QString file = QFileInfo(path).absoluteFilePath();
  const QString parent = QDir(folder).absolutePath() + QLatin1Char('/');
  return file.startsWith(parent);
}
} // namespace

QString ExportCommand::usage() {
  return QStringLiteral("usage: quill export --home DIR --notebook N [--page P] --format pdf|png "
                        "--output PATH\n");
}

int ExportCommand::run(const QStringList &arguments, QTextStream &err) {
  QString error;
  const std::optional<Request> request = parse(arguments, &error);
  if (!request) {
    err << "quill export: " << error << "\n" << usage();
    return Usage;
  }
  // The home is set before the catalogue check and the manager's load below ask for their paths.
  setHomeFolder(QDir(request->home).absolutePath());
  // The catalogue is read only when it reads whole: a damaged one would be rebuilt on disk.
  if (!QFileInfo(NoteBookManager::cataloguePath()).isFile() ||
      !PropertyList::read(NoteBookManager::cataloguePath()).isValid()) {
    err << "quill export: no readable notes folder in " << request->home << "\n";
    return NoNotebook;
  }
  NoteBookManager &manager = NoteBookManager::sharedNoteBookManager();
  // The shelf is loaded only after the catalogue has passed the check above.
  manager.initData();
  // The request counts from 1 and the shelf from 0, so notebook 2 is index 1. An index past the
  // shelf gives no book.
  const std::shared_ptr<NoteBook> book = manager.bookAtIndex(request->notebook - 1);
  if (!book) {
    err << "quill export: there is no notebook " << request->notebook << " (the shelf has "
        << manager.count() << ")\n";
    return NoNotebook;
  }
  // One page when --page was given, else all of them. For example, page 3 gives [2], and no page
  // on a 5-page book gives [0,1,2,3,4]. The list is built before the range check below refuses a
  // page past the end.
  QList<int> pages(request->page > 0 ? 1 : book->pageCount());
  std::iota(pages.begin(), pages.end(), request->page > 0 ? request->page - 1 : 0);
  if (request->page > book->pageCount()) {
    err << "quill export: notebook " << request->notebook << " has no page " << request->page
        << " (it has " << book->pageCount() << ")\n";
    return NoPage;
  }
  // Reached only by a whole-notebook export of an empty notebook, because a given page has already
  // passed the check above.
  if (pages.isEmpty()) {
    err << "quill export: notebook " << request->notebook << " has no pages\n";
    return NoPage;
  }
  // Keeps the export from writing into the notes folder, which this command only reads.
  if (insideFolder(request->output, NoteBookManager::notesFolder())) {
    err << "quill export: the output may not be inside the notes folder\n";
    return NotWritten;
  }
  // On failure, PageExport fills error with a message meant for a person.
  if (!PageExport::write(*book, pages, request->format, request->output, &error)) {
    err << "quill export: " << error << "\n";
    return NotWritten;
  }
  return Written;
}
