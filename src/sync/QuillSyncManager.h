#pragma once

#include "NetworkPolicy.h"
#include "QuillSyncRequest.h"
#include "SkyDriveContentLoaderDelegate.h"
#include "common/NotificationCenter.h"

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <functional>

class CloudDriveClient;
class QNSkyDriveItem;

// Mirrors chosen notebooks to "/Notes/<notebook identifier>/..." on a cloud
// drive. The store's file-change notices fill a queue per notebook ("the
// request table", kept whole in "Notes/SyncInfo.plist" and saved at each
// change); the manager works through it one request at a time, only where the
// network policy allows, through the cloud item tree, and retries a failed
// request at the next sync start (every interval). Once the cloud tree has
// been read, files of managed notebooks missing in the cloud or of another
// length there are queued for upload (their notice may have been lost to a
// kill), and files missing here are copied down, except those with changes
// still queued. Everything runs on the main thread; the
// table and flags are read and changed under one lock all the same, so that a
// notice posted on a worker (the editor's background save) is safe: it is
// delivered to this object's thread.
class QuillSyncManager : public QObject, public SkyDriveContentLoaderDelegate {
  Q_OBJECT
public:
  struct Setup {
    CloudDriveClient *cloudClient = nullptr; // taken over
    NetworkPolicy network;
    // The notebook's home folder, empty when the store has no such notebook.
    std::function<QString(const QString &identifier)> bookHome;
    int syncInterval = 10000; // milliseconds between sync starts
  };

  // The instance the application uses, made on first call from the "Sync"
  // defaults of Quill.ini; null while sync is off.
  static QuillSyncManager *sharedQuillSyncManager();
  // What the application reaches while nothing turns sync on.
  static QuillSyncManager *empty() { return nullptr; }
  // "SyncInfo.plist" in the notes folder.
  static QString syncInfoPath();

  explicit QuillSyncManager(Setup setup, QObject *parent = nullptr);
  ~QuillSyncManager() override;

  void addBook(const QString &identifier);
  void removeBook(const QString &identifier);
  void addRequest(const QuillSyncRequest &request, const QString &book, bool saveToFile = false);

  QStringList managedBooks() const;
  bool isMangagedBook(const QString &identifier) const;
  QVariantList fileMethodsForBook(const QString &identifier) const;
  bool stackAvailable() const;
  bool isSyncing() const;

  void startSync();
  void nextRequest();
  void requestFinished();
  bool saveStackTofile();
  void buildSkyDriveTree();
  QNSkyDriveItem *skyDriveTree() const { return tree; }
  CloudDriveClient *cloudClient() const { return client; }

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

Q_SIGNALS:
  // A sync start found the drive not signed in and no sign-in under way:
  // nothing moves until the user signs in.
  void signInNeeded();

private:
  void loadTable();
  void syncFileChanged(const Notification &notification);
  void requestFailed();
  void dropHeadRequest(const QString &book, bool save);
  bool mayCopyDown(const QString &localPath) const;
  void queueUnsentFiles();
  // What the queued changes of a notebook, and the one in flight, will do to a file.
  enum class Pending { Nothing, Upload, Removal };
  Pending pendingFor(const QString &book, const QString &localPath) const;
  QString cloudPathOf(const QString &localPath) const;

  mutable QMutex lock;
  QVariantMap fileMethods;
  QString currentBook;
  bool uploadingFile = false;
  bool syncing = false;
  bool loadingTree = false;
  QVariantMap started; // the request in flight
  QString startedBook;
  bool startedReplaced = false;

  CloudDriveClient *client;
  NetworkPolicy network;
  std::function<QString(const QString &)> bookHome;
  QNSkyDriveItem *tree = nullptr;
  QTimer timer;
  QTimer finishedSave; // coalesces the saves after finished requests
  NotificationObservation observation;
};
