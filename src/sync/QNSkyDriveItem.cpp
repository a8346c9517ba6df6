/*
 * Models one item of the cloud drive as a node in a tree that mirrors a local folder. Each node
 * has a cloud id, a name, a kind, and a local path made from its parent's path and its name.
 * Folder nodes load their children lazily through CloudDriveClient listings, one request at a
 * time, and report to a delegate; a parent is the delegate of its children and passes most events
 * upward. Adding a folder or uploading a file walks the path down the known tree. When a folder on
 * the way is missing, the request is parked in blockedRequest, that folder is created first, and
 * the request is then replayed. Downloads walk the tree one file at a time and write files that
 * are missing locally.
 */
#include "QNSkyDriveItem.h"

#include "CloudDriveClient.h"
#include "common/AtomicFile.h"
#include "common/DiagnosticLog.h"
#include "common/FolderPaths.h"
#include "common/StringHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>

namespace {
// The context map given with each request names its operation under this key.
const QString kMethod = QStringLiteral("method");

// Empty segments are skipped, so "a//b/" gives "b" and "/" gives an empty string.
QString lastComponent(const QString &path) {
  const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  return parts.isEmpty() ? QString() : parts.last();
}

// Drops the last non-empty segment and joins the rest without leading or trailing slashes:
// "/a/b/c" gives "a/b", and "c" gives "".
QString withoutLastComponent(const QString &path) {
  QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  if (!parts.isEmpty())
    parts.removeLast();
  return parts.join(QLatin1Char('/'));
}
} // namespace

QNSkyDriveItem::QNSkyDriveItem(CloudDriveClient *cloudClient, QString objectId, QString name,
                               QString type, QString diskMapPath,
                               SkyDriveContentLoaderDelegate *delegate, QNSkyDriveItem *parent)
    : QObject(parent), cloudClient(cloudClient), id(std::move(objectId)), itemName(std::move(name)),
      kind(std::move(type)), localPath(std::move(diskMapPath)), parentFolder(parent),
      delegate(delegate) {}

// An "album" counts as a folder, so it is listed and walked like one.
bool QNSkyDriveItem::isFolder() const {
  return kind == QLatin1String("folder") || kind == QLatin1String("album");
}
bool QNSkyDriveItem::isImage() const {
  return kind == QLatin1String("photo");
}
QString QNSkyDriveItem::filesPath() const {
  return id + QStringLiteral("/files");
}
QString QNSkyDriveItem::contentPath() const {
  return id + QStringLiteral("/content");
}

// Accepts "T" or a space between date and time, and an offset of "Z", "+hhmm" or "+hh:mm". Any
// other form gives an invalid QDateTime.
QDateTime QNSkyDriveItem::parseUpdatedTime(const QString &text) {
  static const QRegularExpression form(
      QStringLiteral(R"(^(\d{4}-\d\d-\d\d)[T ](\d\d:\d\d:\d\d)(?:Z|([+-])(\d\d):?(\d\d))$)"));
  const QRegularExpressionMatch match = form.match(text);
  if (!match.hasMatch())
    return {};
  const QDateTime local =
      QDateTime::fromString(match.captured(1) + QLatin1Char(' ') + match.captured(2),
                            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // With "Z" the offset captures are empty and read as 0. A time of 10:00:00 with "-0200" becomes
  // -7200 seconds and converts to 12:00:00 UTC.
  int offset = match.captured(4).toInt() * 3600 + match.captured(5).toInt() * 60;
  if (match.captured(3) == QLatin1String("-"))
    offset = -offset;
  return QDateTime(local.date(), local.time(), QTimeZone(offset)).toUTC();
}

// Before this folder is listed, the list is unset and no child is found.
QNSkyDriveItem *QNSkyDriveItem::subFolderNamed(const QString &name) const {
  for (QNSkyDriveItem *folder : subFolders.value_or(QList<QNSkyDriveItem *>()))
    if (folder->name() == name)
      return folder;
  return nullptr;
}

QNSkyDriveItem *QNSkyDriveItem::fileNamed(const QString &name) const {
  for (QNSkyDriveItem *file : folderFiles.value_or(QList<QNSkyDriveItem *>()))
    if (file->name() == name)
      return file;
  return nullptr;
}

// Each call consumes the first path component. When firstPathComponent gives a null string, the
// path names this folder itself. A missing folder anywhere on the way gives null.
QNSkyDriveItem *QNSkyDriveItem::folderWithPath(const QString &path) {
  const QString first = firstPathComponent(path);
  if (first.isNull())
    return this;
  QNSkyDriveItem *folder = subFolderNamed(first);
  return folder ? folder->folderWithPath(stringByDeletingFirstPathComponent(path)) : nullptr;
}

QString QNSkyDriveItem::folderIdWithPath(const QString &path) {
  QNSkyDriveItem *folder = folderWithPath(path);
  return folder ? folder->objectId() : QString();
}

// Subfolders are searched before files, and a file matches only as the last component: "a/b" finds
// file b only inside folder a.
QNSkyDriveItem *QNSkyDriveItem::itemAtPath(const QString &path) {
  const QString first = firstPathComponent(path);
  if (first.isNull())
    return this;
  const QString rest = stringByDeletingFirstPathComponent(path);
  if (QNSkyDriveItem *folder = subFolderNamed(first))
    return folder->itemAtPath(rest);
  return rest.isEmpty() ? fileNamed(first) : nullptr;
}

// Climbs from item through parentFolder links, prepending names until it reaches this node. This
// node itself gives "/", a grandchild gives "x/y", and an item outside this subtree gives no
// value.
std::optional<QString> QNSkyDriveItem::pathOfItem(const QNSkyDriveItem *item) const {
  QStringList names;
  for (const QNSkyDriveItem *step = item; step; step = step->parentFolder) {
    if (step == this)
      return names.isEmpty() ? QStringLiteral("/") : names.join(QLatin1Char('/'));
    names.prepend(step->name());
  }
  return std::nullopt;
}

// Entries come from the network. One that is not a map, lacks a non-empty id, or lacks a string
// name that passes isPlainFileName is logged and skipped. A child's local path is this node's path
// plus "/" and its name.
QNSkyDriveItem *QNSkyDriveItem::childFromEntry(const QVariant &entry) {
  const QVariantMap fields = entry.toMap();
  const QString childId = fields.value(QStringLiteral("id")).toString();
  const QString childName = fields.value(QStringLiteral("name")).toString();
  if (entry.typeId() != QMetaType::QVariantMap || childId.isEmpty() ||
      !isPlainFileName(childName) ||
      fields.value(QStringLiteral("name")).typeId() != QMetaType::QString) {
    QUILL_LOG_ERROR("read a cloud entry", "sync", 0,
                    id + QStringLiteral(": entry without a plain id and name left out"));
    return nullptr;
  }
  auto *child = new QNSkyDriveItem(cloudClient, childId, childName,
                                   fields.value(QStringLiteral("type")).toString(),
                                   localPath + QLatin1Char('/') + childName, this, this);
  child->updated = parseUpdatedTime(fields.value(QStringLiteral("updated_time")).toString());
  const QVariant size = fields.value(QStringLiteral("size"));
  const QMetaType::Type sizeType = QMetaType::Type(size.typeId());
  // A size of int, long long or double type is kept, with anything below -1 raised to -1. A size
  // of any other type leaves fileSize as it was.
  if (sizeType == QMetaType::Double || sizeType == QMetaType::LongLong ||
      sizeType == QMetaType::Int)
    child->fileSize = std::max<qint64>(-1, size.toLongLong());
  // Only files record their saved state when created. Folders work theirs out later, in diskSaved,
  // once their tree is loaded.
  if (!child->isFolder())
    child->saved = child->fileSaved();
  return child;
}

// Loading the folder tree, depth first, one listing at a time.
void QNSkyDriveItem::loadFolderContent() {
  // An unlisted folder first asks for its own listing, and folderListed calls back here. Otherwise
  // the first subfolder without a full tree is loaded. That child's fullFolderTreeLoaded call on
  // this node re-enters here, so the walk goes depth first until every subfolder is done.
  if (!subFolders) {
    cloudClient->list(id, {{kMethod, QStringLiteral("load_folder_content")}}, this,
                      [this](const CloudDriveClient::Answer &answer) {
                        if (answer.succeeded)
                          folderListed(answer.result);
                        else
                          delegate->folderContentLoadingFailed(answer.error, this);
                      });
    return;
  }
  for (QNSkyDriveItem *folder : *subFolders) {
    if (!folder->hasFullFolderTree()) {
      folder->loadFolderContent();
      return;
    }
  }
  // Reached once every subfolder has a full tree. A folder with no subfolders gets here right
  // after its own listing.
  fullTree = true;
  delegate->fullFolderTreeLoaded(this);
}

void QNSkyDriveItem::reloadFolderContent() {
  // All children are deleted and both lists unset, so the next loadFolderContent lists this folder
  // again from scratch.
  for (QNSkyDriveItem *child : subFolders.value_or(QList<QNSkyDriveItem *>()) +
                                   folderFiles.value_or(QList<QNSkyDriveItem *>()))
    delete child;
  subFolders.reset();
  folderFiles.reset();
  fullTree = false;
  loadFolderContent();
}

void QNSkyDriveItem::folderListed(const QVariant &result) {
  QList<QNSkyDriveItem *> newFolders, newFiles;
  for (const QVariant &entry : result.toMap().value(QStringLiteral("data")).toList()) {
    QNSkyDriveItem *child = childFromEntry(entry);
    if (!child)
      continue;
    // One node per name: a second entry of the same name would map to the same local path.
    if (std::any_of(newFolders.cbegin(), newFolders.cend(),
                    [&](const QNSkyDriveItem *f) { return f->name() == child->name(); }) ||
        std::any_of(newFiles.cbegin(), newFiles.cend(),
                    [&](const QNSkyDriveItem *f) { return f->name() == child->name(); })) {
      delete child;
      continue;
    }
    (child->isFolder() ? newFolders : newFiles).append(child);
  }
  if (subFolders || folderFiles) {
    qDeleteAll(newFolders);
    qDeleteAll(newFiles);
  }
  if (!subFolders)
    subFolders = newFolders;
  if (!folderFiles)
    folderFiles = newFiles;
  // The delegate hears of this listing before the walk goes on into the subfolders.
  delegate->folderContentLoaded(this);
  loadFolderContent();
}

void QNSkyDriveItem::addNewFolder(const QString &path) {
  addNewFolder(lastComponent(path), withoutLastComponent(path));
}

// Creates name in the folder that inPath leads to. When inPath is used up, the folder is created
// here. When its first component is a known subfolder, the call moves down. Otherwise the request
// is parked and that missing component is created here first; its answer replays the request
// through runBlockedRequest.
void QNSkyDriveItem::addNewFolder(const QString &name, const QString &inPath) {
  const QString first = firstPathComponent(inPath);
  if (first.isNull()) {
    // A name refused by isPlainFileName fails at once, without a request.
    if (!isPlainFileName(name)) {
      delegate->skyDriveFolderFailToAddFolder(this, name);
      return;
    }
    const QVariantMap body{{QStringLiteral("name"), name},
                           {QStringLiteral("description"), QStringLiteral("path")},
                           {QStringLiteral("type"), QStringLiteral("folder")}};
    cloudClient->createFolder(
        id, body, {{kMethod, QStringLiteral("new_folder")}, {QStringLiteral("folder_name"), name}},
        this, [this](const CloudDriveClient::Answer &answer) {
          folderAdded(answer.succeeded ? answer.result : QVariant(), answer.context);
        });
    return;
  }
  if (QNSkyDriveItem *folder = subFolderNamed(first)) {
    folder->addNewFolder(name, stringByDeletingFirstPathComponent(inPath));
    return;
  }
  blockedRequest = {{kMethod, QStringLiteral("new_folder")},
                    {QStringLiteral("folder_name"), name},
                    {QStringLiteral("folder_path"), inPath}};
  addNewFolder(first);
}

// A failed creation clears any parked request and reports the failure under the folder name
// carried in the context. On success the new folder joins subFolders unless one of that name is
// already known. A parked request then runs instead of the success report.
void QNSkyDriveItem::folderAdded(const QVariant &result, const QVariantMap &context) {
  if (result.typeId() != QMetaType::QVariantMap) {
    blockedRequest.clear();
    delegate->skyDriveFolderFailToAddFolder(
        this, context.value(QStringLiteral("folder_name")).toString());
    return;
  }
  QNSkyDriveItem *child = childFromEntry(result);
  if (child && child->isFolder() && subFolders && !subFolderNamed(child->name()))
    subFolders->append(child);
  else if (child && child->isFolder() && !subFolders)
    subFolders = QList<QNSkyDriveItem *>{child};
  if (!blockedRequest.isEmpty()) {
    runBlockedRequest();
    return;
  }
  delegate->skyDriveFolderDidAddNewFolder(this, child);
}

void QNSkyDriveItem::runBlockedRequest() {
  // The request is taken out before it is replayed, so a replay that parks again starts from an
  // empty slot.
  const QVariantMap request = std::exchange(blockedRequest, {});
  const QString folderPath = request.value(QStringLiteral("folder_path")).toString();
  // The folder the request waited for must now exist, or it would wait again for ever.
  if (!subFolderNamed(firstPathComponent(folderPath))) {
    delegate->skyDriveFolderFailToAddFolder(this, firstPathComponent(folderPath));
    return;
  }
  // The parked method decides the replay: an upload goes on with its file path, and anything else
  // is treated as a folder creation.
  if (request.value(kMethod) == QLatin1String("upload_file"))
    addFileInFolder(request.value(QStringLiteral("file_path")).toString(), folderPath);
  else
    addNewFolder(request.value(QStringLiteral("folder_name")).toString(), folderPath);
}

void QNSkyDriveItem::addFile(const QString &localFilePath, const QString &cloudPath) {
  addFileInFolder(localFilePath, withoutLastComponent(cloudPath));
}

// Same walk as addNewFolder: upload here once folderPath is used up, descend into a known
// subfolder, or park the upload and create the missing folder first. The cloud file takes the
// local file's name.
void QNSkyDriveItem::addFileInFolder(const QString &localFilePath, const QString &folderPath) {
  const QString first = firstPathComponent(folderPath);
  if (first.isNull()) {
    cloudClient->upload(
        id, QFileInfo(localFilePath).fileName(), localFilePath,
        {{kMethod, QStringLiteral("upload_file")}, {QStringLiteral("file_path"), localFilePath}},
        this, [this](const CloudDriveClient::Answer &answer) {
          fileUploaded(answer.succeeded ? answer.result : QVariant(), answer.context);
        });
    return;
  }
  if (QNSkyDriveItem *folder = subFolderNamed(first)) {
    folder->addFileInFolder(localFilePath, stringByDeletingFirstPathComponent(folderPath));
    return;
  }
  blockedRequest = {{kMethod, QStringLiteral("upload_file")},
                    {QStringLiteral("file_path"), localFilePath},
                    {QStringLiteral("folder_path"), folderPath}};
  addNewFolder(first);
}

void QNSkyDriveItem::fileUploaded(const QVariant &result, const QVariantMap &context) {
  const QString filePath = context.value(QStringLiteral("file_path")).toString();
  QNSkyDriveItem *child =
      result.typeId() == QMetaType::QVariantMap ? childFromEntry(result) : nullptr;
  // Without a usable entry, the file's name is marked uncertain in this folder. A later deletion
  // of that path then checks the cloud listing first.
  if (!child) {
    // The cloud may have taken the file even though its answer never came.
    uncertainFiles.insert(QFileInfo(filePath).fileName());
    delegate->skyDriveFolderFailToUploadFile(this, filePath);
    return;
  }
  // A node already held under that name is replaced, so uploading a file again keeps one node per
  // name.
  uncertainFiles.remove(child->name());
  if (!folderFiles)
    folderFiles = QList<QNSkyDriveItem *>();
  if (QNSkyDriveItem *old = fileNamed(child->name())) {
    folderFiles->removeOne(old);
    delete old;
  }
  folderFiles->append(child);
  delegate->skyDriveFolderDidUploadFile(this, filePath);
}

// An item known to the tree is removed on the drive. An unknown file whose upload answer was lost
// is first looked up by findUncertainFile. Any other unknown path, or this folder's own path, is
// reported as deleted without a request.
void QNSkyDriveItem::deleteItemAtPath(const QString &path) {
  QNSkyDriveItem *item = itemAtPath(path);
  QNSkyDriveItem *folder = item ? nullptr : folderWithPath(withoutLastComponent(path));
  if (folder && folder->uncertainFiles.contains(lastComponent(path))) {
    findUncertainFile(folder, path);
    return;
  }
  if (!item || item == this) {
    delegate->skyDriveFolderDidDeleteFile(this, path);
    return;
  }
  // The item is the receiver, so the answer is dropped if the item is destroyed first. On success
  // the item leaves its parent's lists and is deleted after the handler returns.
  cloudClient->remove(
      item->objectId(),
      {{kMethod, QStringLiteral("delete_item")}, {QStringLiteral("item_path"), path}}, item,
      [this, item, path](const CloudDriveClient::Answer &answer) {
        if (!answer.succeeded) {
          delegate->skyDriveFolderFailToDeleteFile(this, path);
          return;
        }
        QNSkyDriveItem *parent = item->parentItem();
        if (parent->subFolders)
          parent->subFolders->removeOne(item);
        if (parent->folderFiles)
          parent->folderFiles->removeOne(item);
        item->deleteLater();
        delegate->skyDriveFolderDidDeleteFile(this, path);
      });
}

// A file unknown to the tree whose upload's answer was lost is looked for in its folder's
// listing before its deletion counts as done, or the cloud could keep it for good.
void QNSkyDriveItem::findUncertainFile(QNSkyDriveItem *folder, const QString &path) {
  // The name is cleared from uncertainFiles before deleteItemAtPath runs again, so that call does
  // not list a second time. It removes the file if the listing held it, or reports the deletion
  // done if not.
  cloudClient->list(folder->objectId(), {{kMethod, QStringLiteral("find_file")}}, folder,
                    [this, folder, path](const CloudDriveClient::Answer &answer) {
                      if (!answer.succeeded) {
                        delegate->skyDriveFolderFailToDeleteFile(this, path);
                        return;
                      }
                      const QString name = lastComponent(path);
                      folder->uncertainFiles.remove(name);
                      for (const QVariant &entry :
                           answer.result.toMap().value(QStringLiteral("data")).toList()) {
                        // Only the first entry of that name is taken.
                        if (entry.toMap().value(QStringLiteral("name")) != name)
                          continue;
                        if (QNSkyDriveItem *child = folder->childFromEntry(entry)) {
                          if (!folder->folderFiles)
                            folder->folderFiles = QList<QNSkyDriveItem *>();
                          folder->folderFiles->append(child);
                        }
                        break;
                      }
                      deleteItemAtPath(path);
                    });
}

// On success the bytes go to the item's fileDownloaded, which writes them to savePath and
// continues syncWithLocalFile from that item. The callback gets the outcome either way, with empty
// bytes on failure. A missing path or a folder fails at once.
void QNSkyDriveItem::downLoadFileAtPath(
    const QString &path, const QString &savePath,
    const std::function<void(bool, const QByteArray &)> &callback) {
  QNSkyDriveItem *item = itemAtPath(path);
  if (!item || item->isFolder()) {
    if (callback)
      callback(false, {});
    return;
  }
  cloudClient->download(
      item->objectId(),
      {{kMethod, QStringLiteral("load_file")}, {QStringLiteral("save_path"), savePath}}, item,
      [item, savePath, callback](const CloudDriveClient::Answer &answer) {
        if (answer.succeeded)
          item->fileDownloaded(answer.data, savePath);
        if (callback)
          callback(answer.succeeded, answer.data);
      });
}

// True when the local file exists and has a valid modification time that differs, in UTC, from the
// item's updated time.
bool QNSkyDriveItem::fileSaved() const {
  const QFileInfo local(localPath);
  return local.exists() && local.lastModified().isValid() &&
         local.lastModified().toUTC() != updated;
}

// A cached true returns at once. A file rechecks its local copy. A folder counts as saved only
// once its full tree is loaded and every file and subfolder is saved, and it caches that result.
bool QNSkyDriveItem::diskSaved() {
  if (saved)
    return true;
  if (!isFolder())
    return saved = fileSaved();
  if (!fullTree)
    return false;
  saved = true;
  for (QNSkyDriveItem *item : *folderFiles + *subFolders) {
    if (!item->diskSaved()) {
      saved = false;
      break;
    }
  }
  return saved;
}

void QNSkyDriveItem::setDownloadFilter(std::function<bool(const QString &)> filter) {
  downloadFilter = std::move(filter);
}

// A file needs a download when it is unsaved and the filter allows it. A folder needs one when it
// is unsaved and allowed, and at least one child needs a download.
bool QNSkyDriveItem::needsDownload() {
  if (!isFolder())
    return !diskSaved() && mayDownload();
  if (diskSaved() || !mayDownload())
    return false;
  const QList<QNSkyDriveItem *> children = folderFiles.value_or(QList<QNSkyDriveItem *>()) +
                                           subFolders.value_or(QList<QNSkyDriveItem *>());
  return std::any_of(children.cbegin(), children.cend(),
                     [](QNSkyDriveItem *child) { return child->needsDownload(); });
}

// The filter is read only from the root, so every node climbs to it. With no filter set, every
// path is allowed.
bool QNSkyDriveItem::mayDownload() const {
  const QNSkyDriveItem *root = this;
  while (root->parentFolder)
    root = root->parentFolder;
  return !root->downloadFilter || root->downloadFilter(localPath);
}

// Copying down, one missing file after another.
void QNSkyDriveItem::syncWithLocalFile() {
  // A folder syncs one child at a time: it starts the first child that needs a download and
  // returns. That child's skyDriveItemDidSync call on this folder re-enters here and scans again.
  // When no child needs anything, the folder reports itself synced to its own delegate.
  if (isFolder()) {
    for (QNSkyDriveItem *item : folderFiles.value_or(QList<QNSkyDriveItem *>()) +
                                    subFolders.value_or(QList<QNSkyDriveItem *>())) {
      if (item->needsDownload()) {
        item->syncWithLocalFile();
        return;
      }
    }
    delegate->skyDriveItemDidSync(this);
    return;
  }
  if (!needsDownload()) {
    delegate->skyDriveItemDidSync(this);
    return;
  }
  // Only a successful download continues the walk, through fileDownloaded.
  cloudClient->download(
      id, {{kMethod, QStringLiteral("load_file")}, {QStringLiteral("save_path"), localPath}}, this,
      [this](const CloudDriveClient::Answer &answer) {
        if (answer.succeeded)
          fileDownloaded(answer.data, localPath);
      });
}

void QNSkyDriveItem::fileDownloaded(const QByteArray &bytes, const QString &savePath) {
  // A change made here while the bytes travelled wins over the cloud's copy.
  const bool keep = mayDownload() && !QFileInfo::exists(savePath);
  // mkpath creates the parent folders of savePath before the bytes are written through
  // writeFileAtomically. If either step fails, the method returns without going on.
  if (keep && (!QDir().mkpath(QFileInfo(savePath).path()) || !writeFileAtomically(savePath, bytes)))
    return;
  // Runs on this node whether the bytes were written or kept back. needsDownload then decides
  // whether the node reports itself synced to its parent.
  syncWithLocalFile();
}

void QNSkyDriveItem::skyDriveFolderDidAddNewFolder(QNSkyDriveItem *folder,
                                                   QNSkyDriveItem *newFolder) {
  // These methods are this node acting as its children's delegate. Events pass up to this node's
  // own delegate, full-tree and sync events resume this node's walks, and folderContentLoaded is
  // ignored.
  delegate->skyDriveFolderDidAddNewFolder(folder, newFolder);
}
void QNSkyDriveItem::skyDriveFolderDidUploadFile(QNSkyDriveItem *folder, const QString &filePath) {
  delegate->skyDriveFolderDidUploadFile(folder, filePath);
}
void QNSkyDriveItem::skyDriveFolderDidDeleteFile(QNSkyDriveItem *, const QString &itemPath) {
  // Reported with this node as the folder, not the child that sent it.
  delegate->skyDriveFolderDidDeleteFile(this, itemPath);
}
void QNSkyDriveItem::skyDriveItemDidSync(QNSkyDriveItem *) {
  syncWithLocalFile();
}
void QNSkyDriveItem::skyDriveFolderFailToAddFolder(QNSkyDriveItem *folder, const QString &name) {
  delegate->skyDriveFolderFailToAddFolder(folder, name);
}
void QNSkyDriveItem::skyDriveFolderFailToUploadFile(QNSkyDriveItem *folder,
                                                    const QString &filePath) {
  delegate->skyDriveFolderFailToUploadFile(folder, filePath);
}
void QNSkyDriveItem::skyDriveFolderFailToDeleteFile(QNSkyDriveItem *folder,
                                                    const QString &itemPath) {
  delegate->skyDriveFolderFailToDeleteFile(folder, itemPath);
}
void QNSkyDriveItem::folderContentLoaded(QNSkyDriveItem *) {}
void QNSkyDriveItem::fullFolderTreeLoaded(QNSkyDriveItem *) {
  loadFolderContent();
}
void QNSkyDriveItem::folderContentLoadingFailed(const QString &error, QNSkyDriveItem *) {
  // Reported with this node as the source, not the child that failed.
  delegate->folderContentLoadingFailed(error, this);
}
void QNSkyDriveItem::fileContentLoaded(QNSkyDriveItem *file) {
  delegate->fileContentLoaded(file);
}
void QNSkyDriveItem::fileContentLoadingFailed(const QString &error, QNSkyDriveItem *) {
  // Reported with this node as the source, not the child that failed.
  delegate->fileContentLoadingFailed(error, this);
}
