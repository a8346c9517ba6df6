/*
 * Parses a WebDAV multistatus answer in two steps. responses collects each DAV response's href,
 * collection flag, last-modified date and length as raw strings. entries then turns them into
 * drive entry maps for the direct children of one folder. A parse error anywhere makes the whole
 * answer unreadable.
 */
#include "WebDavListing.h"

#include "common/FolderPaths.h"

#include <QDateTime>
#include <QUrl>
#include <QVariantMap>
#include <QXmlStreamReader>

namespace {
struct Response {
  QString href;
  bool collection = false;
  QString modified;
  QString length;
};

std::optional<QList<Response>> responses(const QByteArray &multistatus) {
  QList<Response> found;
  QXmlStreamReader xml(multistatus);
  const QString dav = QStringLiteral("DAV:");
  while (!xml.atEnd()) {
    // Only start elements in the DAV: namespace count, matched by local name, so any prefix the
    // server uses works; property elements before the first response are skipped.
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.namespaceUri() != dav)
      continue;
    const auto name = xml.name();
    if (name == QLatin1String("response"))
      found.append(Response());
    else if (found.isEmpty())
      continue;
    else if (name == QLatin1String("href"))
      found.last().href = xml.readElementText();
    else if (name == QLatin1String("collection"))
      found.last().collection = true;
    else if (name == QLatin1String("getlastmodified"))
      found.last().modified = xml.readElementText();
    else if (name == QLatin1String("getcontentlength"))
      found.last().length = xml.readElementText();
  }
  // Truncated or malformed XML gives no result at all rather than a partial list.
  if (xml.hasError())
    return std::nullopt;
  return found;
}
} // namespace

std::optional<QVariantList> WebDavListing::entries(const QByteArray &multistatus,
                                                   const QString &folderPath,
                                                   const QString &folderId) {
  const std::optional<QList<Response>> found = responses(multistatus);
  if (!found)
    return std::nullopt;
  QVariantList entries;
  for (const Response &response : *found) {
    // The href is decoded and one trailing slash is cut off. So "/dav/Notes/B/" under folder path
    // "/dav/Notes/" gives the name "B", and the folder itself gives an empty name.
    QString path = QUrl(response.href).path(QUrl::FullyDecoded);
    if (path.endsWith(QLatin1Char('/')))
      path.chop(1);
    if (!path.startsWith(folderPath))
      continue;
    const QString name = path.mid(folderPath.size());
    // Empty, deeper or otherwise unwanted names are left to isPlainFileName to reject.
    if (!isPlainFileName(name))
      continue;
    // HTTP dates name their zone "GMT", which Qt's RFC 2822 reader does not take.
    QString date = response.modified.trimmed();
    // chopped(3) keeps the space before "GMT", so the date ends in " +0000". A missing or
    // unreadable date gives an invalid QDateTime, whose updated_time string is empty.
    if (date.endsWith(QLatin1String(" GMT")))
      date = date.chopped(3) + QStringLiteral("+0000");
    const QDateTime modified = QDateTime::fromString(date, Qt::RFC2822Date).toUTC();
    QVariantMap entry{
        {QStringLiteral("id"), folderId.isEmpty() ? name : folderId + QLatin1Char('/') + name},
        {QStringLiteral("name"), name},
        {QStringLiteral("type"),
         response.collection ? QStringLiteral("folder") : QStringLiteral("file")},
        {QStringLiteral("updated_time"),
         modified.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss+0000"))}};
    bool counted = false;
    const qint64 size = response.length.trimmed().toLongLong(&counted);
    // Folders never get a size, and a missing, non-numeric or negative length also leaves it out.
    if (!response.collection && counted && size >= 0)
      entry.insert(QStringLiteral("size"), size);
    entries.append(entry);
  }
  return entries;
}
