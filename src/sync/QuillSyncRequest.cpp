/*
 * Holds one queued file operation, a path and a method, and turns it into a two-key map for
 * storage, or an empty map when either part is empty.
 */
#include "QuillSyncRequest.h"

#include "store/FileChangeNotification.h"

QuillSyncRequest::QuillSyncRequest(QString filePath, QString fileMethod)
    : path(std::move(filePath)), method(std::move(fileMethod)) {}

QuillSyncRequest QuillSyncRequest::requestWithFile(const QString &filePath,
                                                   const QString &fileMethod) {
  return QuillSyncRequest(filePath, fileMethod);
}

QVariantMap QuillSyncRequest::dictionary() const {
  if (path.isEmpty() || method.isEmpty())
    return {};
  return {{kFilePath, path}, {kFileMethod, method}};
}
