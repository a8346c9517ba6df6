#pragma once

#include <QtGlobal>

class QByteArray;

// CRC-32 of bytes as zlib and PNG compute it: what our own binary files carry
// to tell a whole record from one a crash cut short or a disk changed.
quint32 crc32(const QByteArray &bytes);
