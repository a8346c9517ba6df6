/*
 * Lets tests wait for a cloud tree by polling for a text line, such as "tree" or "uploaded
 * <path>", instead of hooking each delegate callback. Progress, failures and whole-tree loads each
 * add a line. The content-loaded callbacks and a failed file load add nothing.
 */
#pragma once

#include "sync/SkyDriveContentLoaderDelegate.h"

#include <QStringList>

// Records what a cloud tree reports, one line per report ("uploaded <path>").
class TreeReports : public SkyDriveContentLoaderDelegate {
public:
  // Lines are only ever appended, never cleared, so a line that has appeared stays matched by
  // later contains() checks.
  QStringList lines;

  void skyDriveFolderDidAddNewFolder(QNSkyDriveItem *, QNSkyDriveItem *) override {
    lines << QStringLiteral("added folder");
  }
  void skyDriveFolderDidUploadFile(QNSkyDriveItem *, const QString &path) override {
    lines << QStringLiteral("uploaded ") + path;
  }
  void skyDriveFolderDidDeleteFile(QNSkyDriveItem *, const QString &path) override {
    lines << QStringLiteral("deleted ") + path;
  }
  void skyDriveItemDidSync(QNSkyDriveItem *) override { lines << QStringLiteral("synced"); }
  void skyDriveFolderFailToAddFolder(QNSkyDriveItem *, const QString &name) override {
    lines << QStringLiteral("failed folder ") + name;
  }
  void skyDriveFolderFailToUploadFile(QNSkyDriveItem *, const QString &path) override {
    lines << QStringLiteral("failed upload ") + path;
  }
  void skyDriveFolderFailToDeleteFile(QNSkyDriveItem *, const QString &path) override {
    lines << QStringLiteral("failed delete ") + path;
  }
  void folderContentLoaded(QNSkyDriveItem *) override {}
  void fullFolderTreeLoaded(QNSkyDriveItem *) override { lines << QStringLiteral("tree"); }
  void folderContentLoadingFailed(const QString &, QNSkyDriveItem *) override {
    lines << QStringLiteral("listing failed");
  }
  void fileContentLoaded(QNSkyDriveItem *) override {}
  void fileContentLoadingFailed(const QString &, QNSkyDriveItem *) override {}
};
