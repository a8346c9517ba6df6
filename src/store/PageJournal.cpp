/*
 * Writes and reads the bytes of a page's journal. Each entry maker encodes one payload through
 * encoded(), and frame() wraps a payload in its length and CRC so it can be appended after
 * header(). replay() checks the header, then walks the frames in order and hands each checked
 * payload to a Replayer. The Replayer skips generations the mark covers, keeps the strokes still
 * standing by number, and keeps the latest picture and records. readCovered() and coveredText()
 * read and write the mark's decimal text.
 */
#include "PageJournal.h"

#include "StoreFiles.h"
#include "StoredPicture.h"
#include "common/Checksum.h"
#include "common/DiagnosticLog.h"
#include "sketch/DrawableCodec.h"

#include <QDataStream>
#include <QIODevice>
#include <functional>

namespace {
const QByteArray kMagic = QByteArrayLiteral("QUILLJNL");
constexpr quint8 kVersion = 1;
// Magic, version byte and first generation, written raw with no length prefix: 17 bytes.
constexpr qsizetype kHeaderBytes = 8 + 1 + 8;
constexpr qsizetype kFrameBytes = 4 + 4;
// A journal far larger than any visit writes is not read.
constexpr qint64 kMostJournalBytes = qint64(256) << 20;
// Bounds on what bad bytes can make a reader allocate.
constexpr quint32 kMostRecords = 1u << 16;
constexpr qsizetype kMostEntryBytes = qsizetype(64) << 20;

// The kind is a payload's first byte and is stored in journals, so these values must keep their
// numbers.
enum Kind : quint8 { kStrokeAdded = 1, kStrokeRemoved, kPicture, kRecords, kNextGeneration };

QByteArray encoded(const std::function<void(QDataStream &)> &write) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  // A fixed stream version keeps the bytes of strings and byte arrays the same for every run that
  // reads them back.
  out.setVersion(QDataStream::Qt_6_4);
  write(out);
  return bytes;
}

std::optional<PageJournal::Records> readRecords(QDataStream &in) {
  PageJournal::Records records;
  quint32 count = 0;
  in >> count;
  // A count above kMostRecords runs no iterations, and a failing stream stops the loop at the
  // first bad read.
  for (quint32 i = 0; i < count && count <= kMostRecords && in.status() == QDataStream::Ok; ++i) {
    QByteArray text;
    in >> text;
    records.texts.append(text);
  }
  in >> count;
  for (quint32 i = 0; i < count && count <= kMostRecords && in.status() == QDataStream::Ok; ++i) {
    QString name;
    QByteArray data;
    in >> name >> data;
    records.files.append({name, data});
  }
  if (count > kMostRecords || in.status() != QDataStream::Ok)
    return std::nullopt;
  return records;
}

// The replay being built, entry by entry.
class Replayer {
public:
  explicit Replayer(quint64 covered) : m_covered(covered) {}

  void setGeneration(quint64 generation) { m_generation = generation; }
  // Call once, after the last entry, because it moves the replay out. lastGeneration is the
  // generation current at the end, covered or not.
  PageJournal::Replay take() {
    m_replay.lastGeneration = m_generation;
    for (auto &[number, item] : m_strokes)
      m_replay.strokes.push_back(std::move(item));
    return std::move(m_replay);
  }

  // False when the entry's bytes do not read as what its kind says.
  bool apply(const QByteArray &payload) {
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_4);
    quint8 kind = 0;
    in >> kind;
    // Generation changes are read even inside the covered range, since they decide which later
    // entries apply. For example, with covered 3 and header generation 3, entries are skipped
    // until a next-generation entry of 4.
    if (kind == kNextGeneration) {
      quint64 next = 0;
      in >> next;
      m_generation = next;
      return in.status() == QDataStream::Ok;
    }
    if (m_generation <= m_covered)
      return true; // the stored page holds it already
    switch (kind) {
    case kStrokeAdded:
    case kStrokeRemoved: {
      quint32 number = 0;
      in >> number;
      // A stroke put back by a redo is drawn again on top, as the editor does.
      std::erase_if(m_strokes, [number](const auto &entry) { return entry.first == number; });
      // Removing a number that is not in the list changes nothing.
      if (kind == kStrokeRemoved)
        return in.status() == QDataStream::Ok;
      DrawablePtr item = DrawableCodec::read(in);
      if (!item)
        return false;
      // The erase above and this append together move a redone stroke to the end, above strokes
      // drawn since.
      m_strokes.emplace_back(number, std::move(item));
      return true;
    }
    case kPicture: {
      QByteArray png;
      in >> png;
      QImage picture = QImage::fromData(png, "PNG");
      if (picture.isNull())
        return false;
      m_replay.picture = picture;
      // The picture already shows every stroke before it, so only strokes after it are drawn on
      // top.
      m_strokes.clear();
      return true;
    }
    case kRecords:
      // A later records entry replaces an earlier one whole, and a failed read leaves none.
      m_replay.records = readRecords(in);
      return m_replay.records.has_value();
    default:
      return false;
    }
  }

private:
  quint64 m_covered;
  quint64 m_generation = 0;
  std::vector<std::pair<quint32, DrawablePtr>> m_strokes;
  PageJournal::Replay m_replay;
};
} // namespace

QByteArray PageJournal::header(quint64 firstGeneration) {
  return encoded([&](QDataStream &out) {
    out.writeRawData(kMagic.constData(), int(kMagic.size()));
    out << kVersion << firstGeneration;
  });
}

QByteArray PageJournal::frame(const QByteArray &payload) {
  return encoded([&](QDataStream &out) {
    out << quint32(payload.size()) << crc32(payload);
    out.writeRawData(payload.constData(), int(payload.size()));
  });
}

QByteArray PageJournal::strokeAdded(quint32 number, const Drawable &item) {
  return encoded([&](QDataStream &out) {
    out << quint8(kStrokeAdded) << number;
    DrawableCodec::write(out, item);
  });
}

QByteArray PageJournal::strokeRemoved(quint32 number) {
  return encoded([&](QDataStream &out) { out << quint8(kStrokeRemoved) << number; });
}

QByteArray PageJournal::sketchPicture(const QImage &picture) {
  const QByteArray png = StoredPicture::pngData(picture);
  return encoded([&](QDataStream &out) { out << quint8(kPicture) << png; });
}

QByteArray PageJournal::records(const Records &records) {
  return encoded([&](QDataStream &out) {
    out << quint8(kRecords) << quint32(records.texts.size());
    for (const QByteArray &text : records.texts)
      out << text;
    out << quint32(records.files.size());
    for (const auto &[name, data] : records.files)
      out << name << data;
  });
}

QByteArray PageJournal::nextGeneration(quint64 generation) {
  return encoded([&](QDataStream &out) { out << quint8(kNextGeneration) << generation; });
}

PageJournal::Replay PageJournal::replay(const QString &path, quint64 coveredGeneration) {
  QByteArray bytes;
  if (!StoreFiles::readFile(path, &bytes, kMostJournalBytes))
    return {};
  // A short file only sets the stream's status; the size check below refuses it.
  QDataStream header(bytes);
  QByteArray magic(kMagic.size(), '\0');
  quint8 version = 0;
  quint64 first = 0;
  header.readRawData(magic.data(), int(magic.size()));
  header >> version >> first;
  if (bytes.size() < kHeaderBytes || magic != kMagic || version != kVersion) {
    QUILL_LOG_ERROR("journal: not a page journal", "journal", 0, path);
    return {};
  }
  Replayer replayer(coveredGeneration);
  replayer.setGeneration(first);
  qsizetype at = kHeaderBytes;
  while (at < bytes.size()) {
    // With fewer than eight bytes left, the stream reads past its end and the loop stops as cut
    // short.
    QDataStream frame(bytes.mid(at, kFrameBytes));
    quint32 length = 0, crc = 0;
    frame >> length >> crc;
    // For example, a 10-byte payload framed at offset 17 ends at 17 + 8 + 10 = 35, where the next
    // frame starts.
    const qsizetype end = at + kFrameBytes + qsizetype(length);
    if (frame.status() != QDataStream::Ok || qsizetype(length) > kMostEntryBytes ||
        end > bytes.size()) {
      QUILL_LOG_ERROR("journal: cut short", "journal", int(at), path);
      break;
    }
    const QByteArray payload = bytes.mid(at + kFrameBytes, length);
    // A CRC mismatch stops the walk, so nothing after a damaged entry is used. An entry that
    // passes its CRC but does not parse is only skipped.
    if (crc32(payload) != crc) {
      QUILL_LOG_ERROR("journal: broken entry", "journal", int(at), path);
      break;
    }
    if (!replayer.apply(payload))
      QUILL_LOG_ERROR("journal: unreadable entry skipped", "journal", int(at), path);
    at = end;
  }
  return replayer.take();
}

// Reads at most 64 bytes. The text is trimmed, so the newline coveredText() adds is accepted:
// "12\n" reads as 12. A result of 0 covers only generation 0.
quint64 PageJournal::readCovered(const QString &markPath) {
  QByteArray text;
  if (!StoreFiles::readFile(markPath, &text, 64))
    return 0;
  bool ok = false;
  const quint64 generation = text.trimmed().toULongLong(&ok);
  if (!ok)
    QUILL_LOG_ERROR("journal: unreadable generation", "journal", 0, markPath);
  return ok ? generation : 0;
}

QByteArray PageJournal::coveredText(quint64 generation) {
  return QByteArray::number(generation) + '\n';
}
