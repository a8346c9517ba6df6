#pragma once

#include "SkyDriveContentLoaderDelegate.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class CloudDriveClient;

// One node of the in-memory mirror of the cloud drive's folder tree, and the
// place every cloud operation of the sync is issued from. Each node maps to a
// local path below the root's; names that are not one plain file name (with
// "/" or "..") are never made into nodes, so no node maps outside the root.
// Main thread only; one request in flight per tree, which the single blocked
// request slot of a folder relies on. Children belong to their parent.
class QNSkyDriveItem : public QObject, public SkyDriveContentLoaderDelegate {
  Q_OBJECT
public:
  QNSkyDriveItem(CloudDriveClient *cloudClient, QString objectId, QString name, QString type,
                 QString diskMapPath, SkyDriveContentLoaderDelegate *delegate,
                 QNSkyDriveItem *parent = nullptr);

  QString objectId() const { return id; }
  QString name() const { return itemName; }
  QString type() const { return kind; }
  QNSkyDriveItem *parentItem() const { return parentFolder; }
  // Empty until the folder's content has been listed.
  const std::optional<QList<QNSkyDriveItem *>> &folders() const { return subFolders; }
  const std::optional<QList<QNSkyDriveItem *>> &files() const { return folderFiles; }
  QDateTime updatedTime() const { return updated; }
  // The file's length in bytes as the cloud gave it; -1 when it gave none.
  qint64 size() const { return fileSize; }
  QString diskMapPath() const { return localPath; }
  bool hasFullFolderTree() const { return fullTree; }
  QByteArray data() const { return content; }
  bool isFolder() const;
  bool isImage() const;
  QString filesPath() const;
  QString contentPath() const;

  QNSkyDriveItem *folderWithPath(const QString &path);
  QString folderIdWithPath(const QString &path);
  QNSkyDriveItem *itemAtPath(const QString &path);
  std::optional<QString> pathOfItem(const QNSkyDriveItem *item) const;

  void addNewFolder(const QString &path);
  void addNewFolder(const QString &name, const QString &inPath);
  void addFile(const QString &localFilePath, const QString &cloudPath);
  void addFileInFolder(const QString &localFilePath, const QString &folderPath);
  void deleteItemAtPath(const QString &path);
  void downLoadFileAtPath(const QString &path, const QString &savePath,
                          const std::function<void(bool, const QByteArray &)> &callback);
  void loadFolderContent();
  void reloadFolderContent();
  void syncWithLocalFile();
  bool diskSaved();

  // Parses the cloud's "updated_time" ("2012-03-15T08:56:47+0000").
  static QDateTime parseUpdatedTime(const QString &text);

  // Reports from children, passed up (see SkyDriveContentLoaderDelegate).
  void skyDriveFolderDidAddNewFolder(QNSkyDriveItem *folder, QNSkyDriveItem *newFolder) override;
  void skyDriveFolderDidUploadFile(QNSkyDriveItem *folder, const QString &filePath) override;
  void skyDriveFolderDidDeleteFile(QNSkyDriveItem *folder, const QString &itemPath) override;
  void skyDriveItemDidSync(QNSkyDriveItem *item) override;
  void skyDriveFolderFailToAddFolder(QNSkyDriveItem *folder, const QString &folderName) override;
  void skyDriveFolderFailToUploadFile(QNSkyDriveItem *folder, const QString &filePath) override;
  void skyDriveFolderFailToDeleteFile(QNSkyDriveItem *folder, const QString &itemPath) override;
  void folderContentLoaded(QNSkyDriveItem *folder) override;
  void fullFolderTreeLoaded(QNSkyDriveItem *folder) override;
  void folderContentLoadingFailed(const QString &error, QNSkyDriveItem *sender) override;
  void fileContentLoaded(QNSkyDriveItem *file) override;
  void fileContentLoadingFailed(const QString &error, QNSkyDriveItem *sender) override;

  // Which local files may be copied down (the sync manager's: not those with
  // changes still queued). Set on the root; every item asks the root.
  void setDownloadFilter(std::function<bool(const QString &localPath)> filter);

private:
  QNSkyDriveItem *childFromEntry(const QVariant &entry);
  void folderListed(const QVariant &result);
  void folderAdded(const QVariant &result, const QVariantMap &context);
  void fileUploaded(const QVariant &result, const QVariantMap &context);
  void itemDeleted(const QVariantMap &context);
  void fileDownloaded(const QByteArray &bytes, const QString &savePath);
  void runBlockedRequest();
  void findUncertainFile(QNSkyDriveItem *folder, const QString &path);
  bool fileSaved() const;
  bool mayDownload() const;
  // A file missing here that may be copied down, or a folder holding one.
  bool needsDownload();
  QNSkyDriveItem *subFolderNamed(const QString &name) const;
  QNSkyDriveItem *fileNamed(const QString &name) const;

  CloudDriveClient *cloudClient;
  QString id, itemName, kind, localPath;
  QNSkyDriveItem *parentFolder;
  SkyDriveContentLoaderDelegate *delegate;
  std::optional<QList<QNSkyDriveItem *>> subFolders, folderFiles;
  QDateTime updated;
  qint64 fileSize = -1;
  bool fullTree = false;
  bool saved = false;
  QVariantMap blockedRequest;
  // Names of files whose upload into this folder ended without an answer.
  QSet<QString> uncertainFiles;
  QByteArray content;
  std::function<bool(const QString &)> downloadFilter;
};
