/*
 * Builds the content of the pages the browser tests clip from and registers it with a PageServer:
 * the main HTML page, a second page, a PNG of clipPicture(), a body that is not a picture, a PNG
 * that is only a header, and an address that never answers. The PNG bytes are produced in memory;
 * the header-only PNG is assembled by hand with its chunk CRC computed by a bitwise CRC-32.
 */
#include "ClipPages.h"

#include "PageServer.h"

#include <QBuffer>
#include <QtEndian>

namespace {
const QByteArray kPage = R"(<!DOCTYPE html><html><head><title>Clip page</title></head>
<body style="margin:0; font: 20px sans-serif">
<p id="text" style="position:absolute; left:20px; top:10px; margin:0">Quill clips this paragraph.</p>
<img id="pic" src="/pic.png" style="position:absolute; left:20px; top:100px; width:200px; height:150px">
<img id="bad" src="/bad.png" style="position:absolute; left:300px; top:100px; width:100px; height:100px">
<img id="huge" src="/huge.png" style="position:absolute; left:420px; top:100px; width:100px; height:100px">
<video id="vid" src="/movie.mp4" style="position:absolute; left:20px; top:300px; width:200px; height:150px; background:#333"></video>
<a id="link" href="/second.html" style="position:absolute; left:20px; top:500px">Second page</a>
<a href="/second.html"><img id="linked" src="/pic.png" style="position:absolute; left:300px; top:300px; width:100px; height:80px"></a>
</body></html>)";

QByteArray png(const QImage &picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Encodes into a byte array in memory, with no file involved.
  picture.save(&buffer, "PNG");
  return bytes;
}

quint32 crc32(const QByteArray &data) {
  quint32 crc = 0xffffffff;
  for (const char byte : data) {
    crc ^= quint8(byte);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// A PNG whose header claims 20000 by 20000 pixels, with no pixels behind it.
QByteArray hugePngHeader() {
  QByteArray ihdr("IHDR");
  char size[8];
  qToBigEndian<quint32>(20000, size);
  qToBigEndian<quint32>(20000, size + 4);
  // The four-byte width and height (eight bytes) plus five more header bytes make the 13-byte
  // chunk data.
  ihdr.append(size, 8).append("\x08\x06\x00\x00\x00", 5);
  QByteArray chunk(4, 0);
  // The chunk's length field counts only its data, 8 + 5 = 13, not the type or CRC.
  qToBigEndian<quint32>(13, chunk.data());
  char crc[4];
  // The CRC covers the chunk type "IHDR" and its data, which is why ihdr holds both.
  qToBigEndian<quint32>(crc32(ihdr), crc);
  // The PNG signature, then length, type with data, and CRC; no image data or end chunk follows.
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk + ihdr + QByteArray(crc, 4);
}

} // namespace

QImage clipPicture() {
  QImage red(40, 30, QImage::Format_RGB32);
  red.fill(Qt::red);
  return red;
}

void serveClipPages(PageServer &server) {
  server.serve("/page.html", "text/html", kPage);
  server.serve("/second.html", "text/html",
               "<html><head><title>Second</title></head><body>Two</body></html>");
  server.serve("/pic.png", "image/png", png(clipPicture()));
  // Served as a picture, but the body is text, so it cannot be decoded.
  server.serve("/bad.png", "image/png", "this is not a picture");
  server.serve("/huge.png", "image/png", hugePngHeader());
  // Requests for this address are left unanswered, keeping a page loading.
  server.hang("/never.html");
}
