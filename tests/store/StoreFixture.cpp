/*
 * Sets up an isolated store for one test. It points the home folder at the fixture's own
 * directory, takes resources from the test data or a given folder, sends analytics to a log under
 * Caches, and makes the template and notebook managers read afresh. Two observations collect
 * file-change notifications and kept-copy paths while the fixture lives. fileChanges, events,
 * eventNames and lastAttributes read back what was collected or logged, and forget clears it.
 * Construction ends with forget, so whatever the setup itself raised or logged is not seen by the
 * test.
 */
#include "StoreFixture.h"

#include "QuillTest.h"
#include "common/FolderPaths.h"
#include "common/UsageAnalytics.h"
#include "store/FileChangeNotification.h"
#include "store/NoteBookManager.h"
#include "store/StoredDictionary.h"
#include "store/TemplateManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <utility>

// The observers are built in the initializer list, before any setup step, so they also catch what
// the setup raises; forget() at the end then discards it.
StoreFixture::StoreFixture(const QString &resources)
    : observation(QuillSyncFileChangedNotification, nullptr,
                  [this](const Notification &n) { notifications.push_back(n); }),
      unreadableObservation(QuillUnreadableFileKeptNotification, nullptr,
                            [this](const Notification &n) {
                              keptCopies.append(n.userInfo.value(kKeptPath).toString());
                            }) {
  setHomeFolder(dir.path());
  QDir().mkpath(libraryPathWithName("Caches"));
  QDir().mkpath(temporaryPathWithName(""));
  // A relative name is looked up under the test data folder; an absolute path, such as a temporary
  // directory, is used as it stands.
  setResourceFolder(QDir::isAbsolutePath(resources) ? resources : data(resources));
  UsageAnalytics::shared().setLogFile(libraryPathWithName("Caches/analytics.jsonl"));
  // Compared as a string: these lines are expected only for the default fixture set, which holds
  // the flawed entries.
  if (resources == QLatin1String("resources")) {
    // Flawed entries kept in the fixture's templates for the template tests.
    QuillTest::expectLogLine("templates: record",
                             "a template record that is no dictionary is skipped");
    QuillTest::expectLogLine("templates: built-in backgrounds",
                             "/BuildIn_BG.plist: lists of unequal length");
    QuillTest::expectLogLine("templates: built-in background", "not a plain file name");
  }
  // The templates are read once per fixture: the shared manager reads them itself when it is
  // made, on first use.
  static bool managerMade = false;
  // std::exchange returns the old flag. The first fixture in the process sees false and only makes
  // the manager, which reads the data then. Later fixtures see true and call initData, so the data
  // is reread from the resource folder just set.
  if (std::exchange(managerMade, true))
    TemplateManager::sharedTemplateManager().initData();
  else
    TemplateManager::sharedTemplateManager();
  // Called on every construction so the notebooks are read from this fixture's home folder.
  NoteBookManager::sharedNoteBookManager().initData();
  forget();
}

StoreFixture::~StoreFixture() {
  // Detaches the log so that later events are not written to this fixture's file.
  UsageAnalytics::shared().setLogFile({});
}

QString StoreFixture::notesFolder() {
  return libraryPathWithName("Notes");
}

QString StoreFixture::data(const QString &relative) {
  return QStringLiteral(QUILL_TEST_DATA_DIR "/") + relative;
}

// The old file is removed first because QFile::copy does not overwrite an existing destination.
// Owner read and write are then set whatever the source's permissions were.
void StoreFixture::install(const QString &relative, const QString &path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile::remove(path);
  QFile::copy(data(relative), path);
  QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

void StoreFixture::writeText(const QString &path, const QByteArray &text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.write(text);
}

QByteArray StoreFixture::readBytes(const QString &path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

// Leaves a non-empty folder where a file is expected, so opening the path as a file for writing
// fails.
void StoreFixture::blockPath(const QString &path) {
  QFile::remove(path);
  QDir().mkpath(path + "/blocker");
}

// Each entry is the method and the bare file name, e.g. method m with path .../Notes/1.plist gives
// "m 1.plist".
QStringList StoreFixture::fileChanges() const {
  QStringList changes;
  for (const Notification &n : notifications)
    changes.append(n.userInfo.value(kFileMethod).toString() + " " +
                   QFileInfo(n.userInfo.value(kFilePath).toString()).fileName());
  return changes;
}

// A missing log gives an empty list. Lines that are not JSON objects, such as the empty one after
// the last newline, parse to an empty map and are skipped, as are records whose type is not
// "event".
QList<QVariantMap> StoreFixture::events() const {
  QList<QVariantMap> records;
  QFile file(UsageAnalytics::shared().logFile());
  if (!file.open(QIODevice::ReadOnly))
    return records;
  for (const QByteArray &line : file.readAll().split('\n')) {
    const QVariantMap record = QJsonDocument::fromJson(line).object().toVariantMap();
    if (record.value("type") == "event")
      records.append(record);
  }
  return records;
}

QStringList StoreFixture::eventNames() const {
  QStringList names;
  for (const QVariantMap &record : events())
    names.append(record.value("name").toString());
  return names;
}

// Later matches overwrite earlier ones, so the last event with this name wins; with no match the
// map stays empty.
QVariantMap StoreFixture::lastAttributes(const QString &event) const {
  QVariantMap attributes;
  for (const QVariantMap &record : events()) {
    if (record.value("name") == event)
      attributes = record.value("attributes").toMap();
  }
  return attributes;
}

void StoreFixture::forget() {
  notifications.clear();
  keptCopies.clear();
  // With the log file gone, events() is empty until something is logged again.
  QFile::remove(UsageAnalytics::shared().logFile());
}
