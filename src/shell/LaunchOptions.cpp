/*
 * Turns the command-line arguments into LaunchOptions with QCommandLineParser. Parsing fails,
 * giving no options and a message in error, for an unknown option, a notebook that is not a whole
 * number from 1, a seed that is not an unsigned number, or a service address that serviceAddress
 * rejects. Text options left out come back empty, and the home folder defaults to quill under the
 * generic data location.
 */
#include "LaunchOptions.h"

#include "common/URLHelpers.h"

#include <QCommandLineParser>
#include <QStandardPaths>

namespace {
QString defaultHomeFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/quill");
}
} // namespace

// error is written on every failure, so callers must pass a non-null pointer.
std::optional<LaunchOptions> LaunchOptions::parse(const QStringList &arguments, QString *error) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Quill, a handwriting notebook."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption home(QStringLiteral("home"),
                                QStringLiteral("Keep all notes and settings in <dir>."),
                                QStringLiteral("dir"), defaultHomeFolder());
  const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                      QStringLiteral("Write the first screen to <png> and quit."),
                                      QStringLiteral("png"));
  const QCommandLineOption notebook(
      QStringLiteral("notebook"),
      QStringLiteral(
          "Open the <n>-th notebook of the shelf (1 is the first) in the editor at start."),
      QStringLiteral("n"));
  const QCommandLineOption push(
      QStringLiteral("push"),
      QStringLiteral("Hand a pushed message (JSON) to the running Quill and quit."),
      QStringLiteral("json"));
  const QCommandLineOption pushService(QStringLiteral("push-service"),
                                       QStringLiteral("Address of the push-registration service."),
                                       QStringLiteral("url"));
  const QCommandLineOption updateService(QStringLiteral("update-service"),
                                         QStringLiteral("Address of the update-check service."),
                                         QStringLiteral("url"));
  const QCommandLineOption selfDrive(
      QStringLiteral("self-drive"),
      QStringLiteral("For testing: draw, type, turn pages and save without end, reporting every "
                     "save on stderr; <seed> picks the moves."),
      QStringLiteral("seed"));
  const QCommandLineOption importPdf(
      QStringLiteral("import-pdf"),
      QStringLiteral("Make a notebook whose pages show the pages of <file> and open it."),
      QStringLiteral("file"));
  parser.addOptions(
      {home, screenshot, notebook, importPdf, push, pushService, updateService, selfDrive});
  if (!parser.parse(arguments)) {
    *error = parser.errorText();
    return std::nullopt;
  }
  LaunchOptions options;
  // Asking for help only fills in the help text; parsing goes on and the other checks still apply.
  if (parser.isSet(help))
    options.help = parser.helpText();
  options.homeFolder = parser.value(home);
  options.screenshotPath = parser.value(screenshot);
  options.importPdfPath = parser.value(importPdf);
  if (parser.isSet(notebook)) {
    bool number = false;
    // The number counts from 1, so --notebook 3 opens the third notebook, and 0, negative or
    // non-numeric values fail.
    options.openNotebook = parser.value(notebook).toInt(&number);
    if (!number || options.openNotebook < 1) {
      *error = QStringLiteral("not a notebook number (1 is the first): ") + parser.value(notebook);
      return std::nullopt;
    }
  }
  if (parser.isSet(selfDrive)) {
    bool number = false;
    options.selfDriveSeed = parser.value(selfDrive).toUInt(&number);
    if (!number) {
      *error = QStringLiteral("not a seed (a whole number): ") + parser.value(selfDrive);
      return std::nullopt;
    }
  }
  // Empty bytes when --push is not given.
  options.pushPayload = parser.value(push).toUtf8();
  options.pushServiceAddress = serviceAddress(parser.value(pushService));
  options.updateCheckAddress = serviceAddress(parser.value(updateService));
  // An address that is given but yields an empty URL fails, blank text included; an option left
  // out stays empty.
  for (const auto &[option, address] : {std::pair{&pushService, options.pushServiceAddress},
                                        std::pair{&updateService, options.updateCheckAddress}}) {
    if (parser.isSet(*option) && address.isEmpty()) {
      *error = QStringLiteral("not an http address: ") + parser.value(*option);
      return std::nullopt;
    }
  }
  return options;
}

QUrl LaunchOptions::serviceAddress(const QString &text) {
  if (text.trimmed().isEmpty())
    return {};
  // fromUserInput gives a bare host name a guessed scheme; only what isWebAddress accepts is
  // returned, otherwise an empty URL.
  const QUrl url = QUrl::fromUserInput(text.trimmed());
  return isWebAddress(url) ? url : QUrl();
}
