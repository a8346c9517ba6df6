/*
 * Declares the callbacks a cloud item uses to report folder creation, uploads, deletions, finished
 * syncs, the failures of each, and the results of loading folder and file contents. Each callback
 * receives the item that sends it.
 */
#pragma once

#include <QString>

class QNSkyDriveItem;

// What a cloud item reports to its delegate: its parent, and at the root the
// sync manager. Reports travel up the tree unchanged.
class SkyDriveContentLoaderDelegate {
public:
  virtual void skyDriveFolderDidAddNewFolder(QNSkyDriveItem *folder, QNSkyDriveItem *newFolder) = 0;
  virtual void skyDriveFolderDidUploadFile(QNSkyDriveItem *folder, const QString &filePath) = 0;
  virtual void skyDriveFolderDidDeleteFile(QNSkyDriveItem *folder, const QString &itemPath) = 0;
  virtual void skyDriveItemDidSync(QNSkyDriveItem *item) = 0;
  virtual void skyDriveFolderFailToAddFolder(QNSkyDriveItem *folder, const QString &folderName) = 0;
  virtual void skyDriveFolderFailToUploadFile(QNSkyDriveItem *folder, const QString &filePath) = 0;
  virtual void skyDriveFolderFailToDeleteFile(QNSkyDriveItem *folder, const QString &itemPath) = 0;
  virtual void folderContentLoaded(QNSkyDriveItem *folder) = 0;
  virtual void fullFolderTreeLoaded(QNSkyDriveItem *folder) = 0;
  virtual void folderContentLoadingFailed(const QString &error, QNSkyDriveItem *sender) = 0;
  virtual void fileContentLoaded(QNSkyDriveItem *file) = 0;
  virtual void fileContentLoadingFailed(const QString &error, QNSkyDriveItem *sender) = 0;

protected:
  // Protected and non-virtual, so an implementer can never be deleted through a pointer to this
  // interface.
  ~SkyDriveContentLoaderDelegate() = default;
};
