/*
 * Mirrors managed notebooks to the cloud drive through a table of per-notebook request queues. The
 * table is loaded from the sync info file at construction and fed by store notices, addBook and
 * the scan for unsent files. nextRequest hands the head of one notebook's queue to the cloud item
 * tree, one request at a time and only once the tree has been fully read. The tree reports back
 * through the delegate methods: success goes to requestFinished, which removes the request and
 * starts the next one, while failure only clears the in-flight state, so the timer retries the
 * same head later. The table and the in-flight fields are only touched under the lock.
 */
#include "QuillSyncManager.h"

#include "CloudDriveClient.h"
#include "QNSkyDriveItem.h"
#include "SyncDefaults.h"
#include "common/DiagnosticLog.h"
#include "common/FolderPaths.h"
#include "common/PropertyList.h"
#include "store/FileChangeNotification.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

namespace {
// The trailing slash makes a prefix test accept only paths inside the notes folder, not a sibling
// folder whose name merely begins the same way.
QString notesPrefix() {
  return NoteBookManager::notesFolder() + QLatin1Char('/');
}

// Both path and method must be strings, so a damaged entry in the stored file never reaches
// nextRequest.
bool isStoredRequest(const QVariant &value) {
  const QVariantMap entry = value.toMap();
  return value.typeId() == QMetaType::QVariantMap &&
         entry.value(kFilePath).typeId() == QMetaType::QString &&
         entry.value(kFileMethod).typeId() == QMetaType::QString;
}

// The home folder and every folder of a notebook file: a pending request on any of them
// concerns the file too.
bool concerns(const QString &requestPath, const QString &localPath) {
  // For example, a request on "N/B" concerns "N/B/src/a.png" and "N/B" itself, but not "N/B2",
  // because a slash must follow the prefix.
  return localPath == requestPath || localPath.startsWith(requestPath + QLatin1Char('/'));
}

// The files mirrored of a notebook: those directly in its home and resource folders.
QStringList notebookFiles(const QString &home) {
  QStringList files;
  // Only these two folders are listed, by name and including hidden files; other subfolders and
  // anything deeper are not mirrored.
  for (const QString &folder : {home, home + QStringLiteral("/src")}) {
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
      files.append(dir.filePath(name));
  }
  return files;
}
} // namespace

// While sync is off or no client can be made, each call reads the defaults again and returns null,
// so sync turned on later yields the instance on a later call.
QuillSyncManager *QuillSyncManager::sharedQuillSyncManager() {
  static QuillSyncManager *shared = nullptr;
  if (shared)
    return shared;
  const SyncDefaults defaults = SyncDefaults::read();
  CloudDriveClient *client = defaults.on ? defaults.makeClient() : nullptr;
  if (!client)
    return nullptr;
  shared = new QuillSyncManager({client, NetworkPolicy(), [](const QString &identifier) {
                                   const NoteBookPtr book =
                                       NoteBookManager::sharedNoteBookManager().bookWithIdentifier(
                                           identifier);
                                   // An empty home tells addBook and queueUnsentFiles to skip the
                                   // notebook.
                                   return book ? book->homePath() : QString();
                                 }});
  return shared;
}

QString QuillSyncManager::syncInfoPath() {
  return NoteBookManager::notesFolder() + QStringLiteral("/SyncInfo.plist");
}

QuillSyncManager::QuillSyncManager(Setup setup, QObject *parent)
    : QObject(parent), client(setup.cloudClient), network(std::move(setup.network)),
      bookHome(std::move(setup.bookHome)) {
  client->setParent(this);
  connect(client, &CloudDriveClient::signInFinished, this, [this](bool succeeded) {
    if (succeeded)
      startSync();
  });
  // The table is loaded before the observation starts, so no notice can queue into a table that
  // loadTable's inserts would then replace.
  loadTable();
  observation = NotificationObservation(QuillSyncFileChangedNotification, nullptr, this,
                                        [this](const Notification &n) { syncFileChanged(n); });
  // Each tick restarts the sync while the network allows and nothing is in flight; this is how a
  // failed request, left at the head of its queue, is tried again.
  connect(&timer, &QTimer::timeout, this, [this] {
    if (network.allowsSync() && !uploadingFile)
      startSync();
  });
  timer.start(setup.syncInterval);
  // A finished request leaves the file within a second, not at once: a kill before that only
  // repeats an upload or deletion, which gives the same cloud, and the queue moves without a
  // disk flush per file. Added requests are saved at once.
  finishedSave.setSingleShot(true);
  finishedSave.setInterval(1000);
  connect(&finishedSave, &QTimer::timeout, this, &QuillSyncManager::saveStackTofile);
}

QuillSyncManager::~QuillSyncManager() = default;

// A missing file leaves the table empty. A file that is not a dictionary is logged, unless it
// could not be read at all, and ignored. A malformed entry is dropped alone, and its notebook
// stays managed even when its queue ends up empty.
void QuillSyncManager::loadTable() {
  if (!QFile::exists(syncInfoPath()))
    return;
  const QVariant stored = PropertyList::read(syncInfoPath());
  if (stored.typeId() != QMetaType::QVariantMap) {
    if (stored.isValid())
      QUILL_LOG_ERROR("read the sync queue", "sync", 0,
                      syncInfoPath() + QStringLiteral(": not a dictionary"));
    return;
  }
  const QVariantMap table = stored.toMap();
  for (auto book = table.cbegin(); book != table.cend(); ++book) {
    QVariantList requests;
    for (const QVariant &request : book.value().toList()) {
      if (isStoredRequest(request))
        requests.append(request);
      else
        QUILL_LOG_ERROR("read the sync queue", "sync", 0,
                        book.key() + QStringLiteral(": malformed request left out"));
    }
    fileMethods.insert(book.key(), requests);
  }
}

void QuillSyncManager::syncFileChanged(const Notification &notification) {
  const QString book = notification.userInfo.value(kNotebookIdentifier).toString();
  if (!isMangagedBook(book))
    return;
  // Saved at once, so a queued change survives a kill.
  addRequest(QuillSyncRequest(notification.userInfo.value(kFilePath).toString(),
                              notification.userInfo.value(kFileMethod).toString()),
             book, true);
}

QStringList QuillSyncManager::managedBooks() const {
  const QMutexLocker locker(&lock);
  return fileMethods.keys();
}

bool QuillSyncManager::isMangagedBook(const QString &identifier) const {
  const QMutexLocker locker(&lock);
  return fileMethods.contains(identifier);
}

QVariantList QuillSyncManager::fileMethodsForBook(const QString &identifier) const {
  const QMutexLocker locker(&lock);
  return fileMethods.value(identifier).toList();
}

bool QuillSyncManager::stackAvailable() const {
  const QMutexLocker locker(&lock);
  return std::any_of(fileMethods.cbegin(), fileMethods.cend(),
                     [](const QVariant &queue) { return !queue.toList().isEmpty(); });
}

bool QuillSyncManager::isSyncing() const {
  const QMutexLocker locker(&lock);
  return syncing;
}

void QuillSyncManager::addRequest(const QuillSyncRequest &request, const QString &book,
                                  bool saveToFile) {
  const QVariantMap entry = request.dictionary();
  // An empty dictionary means the request has nothing to queue.
  if (entry.isEmpty())
    return;
  {
    const QMutexLocker locker(&lock);
    // Taken out of the table, the queue is the only holder of its entries: a long one changes
    // in place instead of being copied.
    QVariantList queue = fileMethods.take(book).toList();
    const qsizetype before = queue.size();
    // A newer request for a path replaces any older one and goes to the back: with [add a, add b],
    // a deletion of a gives [add b, delete a].
    queue.removeIf(
        [&](const QVariant &old) { return old.toMap().value(kFilePath) == request.filePath(); });
    // The replaced entry was the one in flight: the flag stops requestFinished from removing the
    // new entry, which may equal it by value but must still be sent, since the file changed after
    // that send began.
    if (uploadingFile && book == startedBook && queue.size() != before &&
        started.value(kFilePath) == request.filePath())
      startedReplaced = true;
    queue.append(entry);
    fileMethods.insert(book, queue);
  }
  if (saveToFile)
    saveStackTofile();
  startSync();
}

void QuillSyncManager::addBook(const QString &identifier) {
  const QString home = bookHome ? bookHome(identifier) : QString();
  if (isMangagedBook(identifier) || home.isEmpty())
    return;
  // The home's deletion comes first, then one add per file, so the cloud copy ends up holding
  // exactly the local files. Only the final save writes the whole batch.
  addRequest(QuillSyncRequest(home, kFileMethodDelete), identifier);
  for (const QString &file : notebookFiles(home))
    addRequest(QuillSyncRequest(file, kFileMethodAdd), identifier);
  saveStackTofile();
  startSync();
}

void QuillSyncManager::removeBook(const QString &identifier) {
  {
    const QMutexLocker locker(&lock);
    // A request already in flight still completes; requestFinished then leaves the table alone,
    // because startedBook is no longer a key.
    if (!fileMethods.remove(identifier))
      return;
    if (currentBook == identifier)
      currentBook.clear();
  }
  saveStackTofile();
}

bool QuillSyncManager::saveStackTofile() {
  // This write covers the pending coalesced save, so that save is cancelled.
  finishedSave.stop();
  const QMutexLocker locker(&lock);
  if (!QDir().mkpath(NoteBookManager::notesFolder()))
    return false;
  return PropertyList::write(syncInfoPath(), fileMethods);
}

void QuillSyncManager::startSync() {
  // After a successful sign-in, the signInFinished connection calls startSync again.
  if (!client->isSignedIn()) {
    if (!client->isSigningIn())
      Q_EMIT signInNeeded();
    return;
  }
  {
    const QMutexLocker locker(&lock);
    syncing = true;
  }
  buildSkyDriveTree();
}

void QuillSyncManager::buildSkyDriveTree() {
  // The root item stands for the drive's root, is mapped to the library directory and reports to
  // this manager.
  if (!tree) {
    tree = new QNSkyDriveItem(client, client->rootId(), QStringLiteral("SkyDrive"),
                              QStringLiteral("folder"), libraryDirectory(), this);
    tree->setParent(this);
    tree->setDownloadFilter([this](const QString &path) { return mayCopyDown(path); });
  }
  if (tree->hasFullFolderTree()) {
    if (stackAvailable())
      nextRequest();
    return;
  }
  // Only one listing runs at a time; fullFolderTreeLoaded or folderContentLoadingFailed clears
  // loadingTree.
  if (loadingTree || !network.allowsSync())
    return;
  loadingTree = true;
  tree->loadFolderContent();
}

QString QuillSyncManager::cloudPathOf(const QString &localPath) const {
  // Only files of the notes folder, named without "." or ".." steps, are mirrored.
  if (QDir::cleanPath(localPath) != localPath || !localPath.startsWith(notesPrefix()))
    return {};
  return localPath.mid(libraryDirectory().size());
}

void QuillSyncManager::nextRequest() {
  QVariantMap request;
  QString book;
  {
    const QMutexLocker locker(&lock);
    if (uploadingFile || !network.allowsSync())
      return;
    // The manager stays on one notebook until its queue empties, then takes the first non-empty
    // queue in key order.
    if (currentBook.isEmpty() || fileMethods.value(currentBook).toList().isEmpty()) {
      currentBook.clear();
      for (auto queue = fileMethods.cbegin(); queue != fileMethods.cend(); ++queue) {
        if (!queue.value().toList().isEmpty()) {
          currentBook = queue.key();
          break;
        }
      }
    }
    const QVariantList queue = fileMethods.value(currentBook).toList();
    if (queue.isEmpty() || !tree || !tree->hasFullFolderTree())
      return;
    request = queue.first().toMap();
    book = currentBook;
  }
  // The lock is released before the tree calls, because the delegate methods they lead to take it
  // again and QMutex is not recursive.
  const QString path = request.value(kFilePath).toString();
  const QString method = request.value(kFileMethod).toString();
  const QString cloudPath = cloudPathOf(path);
  const bool add = method == kFileMethodAdd, remove = method == kFileMethodDelete;
  if (cloudPath.isEmpty() || (!add && !remove)) {
    // This drop is not saved at once. Each drop shortens a queue, so the recursion ends.
    dropHeadRequest(book, false);
    nextRequest();
    return;
  }
  if (add && !QFileInfo(path).isFile()) {
    // Gone since: its deletion is queued behind, or there is nothing left to send.
    QUILL_LOG_ERROR("upload", "sync", 0, path + QStringLiteral(": no such file, request dropped"));
    dropHeadRequest(book, true);
    nextRequest();
    return;
  }
  {
    // The request is marked in flight before the tree call, so timer ticks and new notices cannot
    // start a second request.
    const QMutexLocker locker(&lock);
    uploadingFile = true;
    started = request;
    startedBook = book;
    startedReplaced = false;
  }
  if (add)
    tree->addFile(path, cloudPath);
  else
    tree->deleteItemAtPath(cloudPath);
}

void QuillSyncManager::dropHeadRequest(const QString &book, bool save) {
  {
    const QMutexLocker locker(&lock);
    QVariantList queue = fileMethods.value(book).toList();
    if (queue.isEmpty())
      return;
    queue.removeFirst();
    fileMethods.insert(book, queue);
  }
  if (save)
    saveStackTofile();
}

void QuillSyncManager::requestFinished() {
  bool drained = false;
  {
    const QMutexLocker locker(&lock);
    uploadingFile = false;
    // The request is removed by value, not as the head, because addRequest may have reordered the
    // queue while it was in flight.
    if (!startedReplaced && fileMethods.contains(startedBook)) {
      QVariantList queue = fileMethods.value(startedBook).toList();
      const qsizetype index = queue.indexOf(started);
      if (index >= 0)
        queue.removeAt(index);
      fileMethods.insert(startedBook, queue);
    }
    started.clear();
    drained = std::all_of(fileMethods.cbegin(), fileMethods.cend(),
                          [](const QVariant &queue) { return queue.toList().isEmpty(); });
  }
  // Once every queue is empty, the table is saved now; otherwise one save within a second covers a
  // run of finished requests.
  if (drained)
    saveStackTofile();
  else if (!finishedSave.isActive())
    finishedSave.start();
  nextRequest();
}

void QuillSyncManager::requestFailed() {
  // The request stays at the head and nextRequest is not called, so the retry waits for the next
  // timer tick.
  const QMutexLocker locker(&lock);
  uploadingFile = false;
  started.clear();
}

bool QuillSyncManager::mayCopyDown(const QString &localPath) const {
  for (const QString &book : managedBooks()) {
    const QString home = notesPrefix() + book;
    // Inside a managed notebook's home, or in a folder leading to one, copying down is allowed
    // only when no queued or in-flight request concerns the path. Folders of unmanaged notebooks
    // are never copied down.
    if (concerns(home, localPath) || concerns(localPath, home))
      return pendingFor(book, localPath) == Pending::Nothing;
  }
  // The notes folder itself leads to the notebooks; nothing else is copied down.
  return localPath == libraryDirectory() || localPath == NoteBookManager::notesFolder();
}

void QuillSyncManager::skyDriveFolderDidAddNewFolder(QNSkyDriveItem *folder,
                                                     QNSkyDriveItem *newFolder) {
  // The notes folder made at the first sync, or a folder whose waiting request did not follow:
  // either way the operation in flight is over.
  requestFailed();
  if (folder == tree && newFolder && newFolder->name() == QLatin1String("Notes")) {
    queueUnsentFiles();
    startSync();
  }
}
void QuillSyncManager::skyDriveFolderDidUploadFile(QNSkyDriveItem *, const QString &) {
  requestFinished();
}
void QuillSyncManager::skyDriveFolderDidDeleteFile(QNSkyDriveItem *, const QString &) {
  requestFinished();
}
void QuillSyncManager::skyDriveItemDidSync(QNSkyDriveItem *) {}
void QuillSyncManager::skyDriveFolderFailToAddFolder(QNSkyDriveItem *, const QString &) {
  requestFailed();
}
void QuillSyncManager::skyDriveFolderFailToUploadFile(QNSkyDriveItem *, const QString &) {
  requestFailed();
}
void QuillSyncManager::skyDriveFolderFailToDeleteFile(QNSkyDriveItem *, const QString &) {
  requestFailed();
}
void QuillSyncManager::folderContentLoaded(QNSkyDriveItem *) {}

void QuillSyncManager::fullFolderTreeLoaded(QNSkyDriveItem *) {
  loadingTree = false;
  // "Notes" is created first; its report comes back through skyDriveFolderDidAddNewFolder, which
  // runs the scan for unsent files and restarts the sync.
  if (!tree->folderWithPath(QStringLiteral("Notes"))) {
    // Counts as the operation in flight: no request may start on a tree still changing.
    {
      const QMutexLocker locker(&lock);
      uploadingFile = true;
      started.clear();
    }
    tree->addNewFolder(QStringLiteral("Notes"));
    return;
  }
  // Unsent files are queued before the copy down, so the download filter already sees them as
  // pending and does not overwrite them.
  queueUnsentFiles();
  nextRequest();
  tree->syncWithLocalFile();
}

// A file written just before a kill may never have had its change queued. Against the cloud
// tree just read, every file of a managed notebook is queued for upload unless its upload is
// queued already: when a queued deletion (of the file or its folder) would leave the cloud
// without it, when the cloud lacks it, or has it with another length. Equal lengths count as
// sent: a check of every file's content would upload everything at each start.
void QuillSyncManager::queueUnsentFiles() {
  QList<std::pair<QString, QString>> unsent; // notebook, file
  for (const QString &book : managedBooks()) {
    const QString home = bookHome ? bookHome(book) : QString();
    if (home.isEmpty())
      continue;
    for (const QString &file : notebookFiles(home)) {
      const QString cloudPath = cloudPathOf(file);
      const Pending pending = pendingFor(book, file);
      if (cloudPath.isEmpty() || pending == Pending::Upload)
        continue;
      const QNSkyDriveItem *cloud = tree->itemAtPath(cloudPath);
      // A cloud size of -1 (none given) counts as sent. A local file of 120 bytes against 118 in
      // the cloud is queued.
      if (pending == Pending::Removal || !cloud || cloud->isFolder() ||
          (cloud->size() >= 0 && cloud->size() != QFileInfo(file).size()))
        unsent.append({book, file});
    }
  }
  // Files are collected first and queued afterwards with a single save, so the scan's pendingFor
  // checks all see the table as it stood after the read.
  for (const auto &[book, file] : unsent)
    addRequest(QuillSyncRequest(file, kFileMethodAdd), book);
  if (!unsent.isEmpty())
    saveStackTofile();
}

QuillSyncManager::Pending QuillSyncManager::pendingFor(const QString &book,
                                                       const QString &localPath) const {
  const QMutexLocker locker(&lock);
  Pending pending = Pending::Nothing;
  QVariantList requests = fileMethods.value(book).toList();
  // The in-flight request is still in the table until it finishes, so it can appear twice; that is
  // harmless, since only the last match counts.
  if (uploadingFile && startedBook == book)
    requests.prepend(started);
  // The last request that concerns the file decides.
  for (const QVariant &request : requests) {
    const QVariantMap entry = request.toMap();
    if (concerns(entry.value(kFilePath).toString(), localPath))
      pending = entry.value(kFileMethod) == kFileMethodDelete ? Pending::Removal : Pending::Upload;
  }
  return pending;
}

void QuillSyncManager::folderContentLoadingFailed(const QString &error, QNSkyDriveItem *sender) {
  // Clearing the flag lets the next timer tick try the listing again.
  loadingTree = false;
  QUILL_LOG_ERROR("list a cloud folder", "sync", 0,
                  sender->objectId() + QStringLiteral(": ") + error);
}
void QuillSyncManager::fileContentLoaded(QNSkyDriveItem *) {}
void QuillSyncManager::fileContentLoadingFailed(const QString &, QNSkyDriveItem *) {}
