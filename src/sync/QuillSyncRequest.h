#pragma once

#include <QString>
#include <QVariantMap>

// One pending file operation of the sync queue: "ADD" uploads the file at
// filePath (absolute), "DELETE" deletes its cloud copy.
class QuillSyncRequest {
public:
  QuillSyncRequest(QString filePath, QString fileMethod);
  static QuillSyncRequest requestWithFile(const QString &filePath, const QString &fileMethod);

  QString filePath() const { return path; }
  QString fileMethod() const { return method; }
  // The stored form {"kFilePath", "kFileMethod"}; empty when either is missing.
  QVariantMap dictionary() const;

private:
  QString path;
  QString method;
};
