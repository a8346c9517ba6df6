#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <optional>

// Reads a WebDAV PROPFIND (Depth 1) answer of a folder into entry
// dictionaries of the cloud drive ("id", "name", "type", "updated_time", and
// "size" for a file whose length the server gives).
// Only direct children of the folder are taken: the folder itself, entries
// whose address leaves it, lies deeper or names "." or ".." are left out.
// folderPath is the folder's decoded path on the server, ending in "/";
// folderId the drive identifier children are named below ("" at the top).
// None when the answer is not well-formed XML.
namespace WebDavListing {
std::optional<QVariantList> entries(const QByteArray &multistatus, const QString &folderPath,
                                    const QString &folderId);
}
