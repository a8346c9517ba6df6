#include "PropertyListDepth.h"

#include <QByteArrayView>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {
bool isContainerTag(QByteArrayView name) {
  for (const QByteArrayView container : {QByteArrayView("array"), QByteArrayView("dict")}) {
    if (!name.startsWith(container))
      continue;
    const char after = name.size() > container.size() ? name.at(container.size()) : '>';
    if (QByteArrayView("> \t\r\n/").contains(after))
      return true;
  }
  return false;
}

bool xmlNestsWithin(const QByteArray &text, int maximumDepth) {
  // Markup that holds no tags, skipped to its end.
  static constexpr std::pair<const char *, const char *> kSkipped[] = {
      {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!", ">"}};
  int depth = 0;
  for (qsizetype at = text.indexOf('<'); at >= 0;) {
    const QByteArrayView rest = QByteArrayView(text).sliced(at);
    const char *close = ">";
    bool markup = false;
    for (const auto &[open, end] : kSkipped) {
      if (rest.startsWith(open)) {
        close = end;
        markup = true;
        break;
      }
    }
    const qsizetype end = text.indexOf(close, at + 1);
    if (end < 0)
      return true; // no further tag
    if (!markup) {
      const bool closing = rest.startsWith("</");
      if (isContainerTag(rest.sliced(closing ? 2 : 1))) {
        if (closing)
          depth = std::max(0, depth - 1);
        else if (text.at(end - 1) != '/' && ++depth > maximumDepth)
          return false;
      }
    }
    at = text.indexOf('<', end + qsizetype(qstrlen(close)));
  }
  return true;
}

// The binary form: a header, objects, a table of their offsets and a trailer
// giving the sizes of offsets and references, the object count, the top
// object and where the table starts. Every number is big-endian.
class BinaryList {
public:
  explicit BinaryList(const QByteArray &data) : data(data) {}

  bool nestsWithin(int maximumDepth) {
    constexpr qsizetype kTrailer = 32;
    if (data.size() < 8 + kTrailer)
      return false;
    const qsizetype trailer = data.size() - kTrailer;
    offsetSize = uchar(data.at(trailer + 6));
    referenceSize = uchar(data.at(trailer + 7));
    const auto count = number(trailer + 8, 8), top = number(trailer + 16, 8),
               table = number(trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || referenceSize < 1 || referenceSize > 8 ||
        *count > quint64(data.size()) || *top >= *count || *table > quint64(trailer) ||
        *count * offsetSize > quint64(trailer) - *table)
      return false;
    tableAt = qsizetype(*table);
    objectCount = *count;
    // Heights (containers on the longest way down) by a walk that keeps
    // its own stack; each object is walked once.
    std::vector<int> height(*count, -1);
    std::vector<bool> onPath(*count, false);
    struct Step {
      quint64 object;
      Object content;
      size_t next = 0;
    };
    std::vector<Step> path;
    auto enter = [&](quint64 object) {
      auto content = read(object);
      if (!content || path.size() > size_t(maximumDepth))
        return false;
      onPath[object] = true;
      path.push_back({object, std::move(*content)});
      return true;
    };
    if (!enter(*top))
      return false;
    while (!path.empty()) {
      Step &step = path.back();
      if (step.next < step.content.references.size()) {
        const quint64 child = step.content.references[step.next++];
        if (child >= *count || onPath[child])
          return false; // outside the table, or a loop
        if (height[child] < 0 && !enter(child))
          return false;
        continue;
      }
      int below = 0;
      for (const quint64 child : step.content.references)
        below = std::max(below, height[child]);
      height[step.object] = below + (step.content.container ? 1 : 0);
      if (height[step.object] > maximumDepth)
        return false;
      onPath[step.object] = false;
      path.pop_back();
    }
    return true;
  }

private:
  struct Object {
    bool container = false;
    std::vector<quint64> references;
  };

  std::optional<quint64> number(qsizetype at, int size) const {
    if (at < 0 || size < 1 || size > 8 || at > data.size() - size)
      return std::nullopt;
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
      value = value << 8 | uchar(data.at(at + i));
    return value;
  }

  // An object's kind (the high half of its marker), its count (of items,
  // bytes or characters) and where its content starts.
  struct Header {
    int kind;
    quint64 count;
    qsizetype at;
  };
  std::optional<Header> header(quint64 object) const {
    const auto offset = number(tableAt + qsizetype(object) * offsetSize, offsetSize);
    if (!offset || *offset >= quint64(data.size()))
      return std::nullopt;
    qsizetype at = qsizetype(*offset);
    const uchar marker = uchar(data.at(at++));
    std::optional<quint64> count = marker & 0xF;
    if (*count == 0xF) { // the count follows as an integer object
      const auto integer = number(at, 1);
      if (!integer || (*integer >> 4) != 1 || (*integer & 0xF) > 3)
        return std::nullopt;
      const int size = 1 << (*integer & 0xF);
      count = number(at + 1, size);
      at += 1 + size;
    }
    if (!count || *count > quint64(data.size()))
      return std::nullopt;
    return Header{marker >> 4, *count, at};
  }

  // libplist asserts that a key's text has no NUL, so such a key must not reach it.
  bool keyHoldsNul(quint64 object) const {
    const auto key = header(object);
    if (!key || (key->kind != 0x5 && key->kind != 0x6))
      return false;
    const qsizetype unit = key->kind == 0x5 ? 1 : 2; // ASCII or UTF-16
    if (key->count * unit > quint64(data.size() - key->at))
      return false;
    for (qsizetype i = 0; i < qsizetype(key->count); ++i) {
      const QByteArrayView character = QByteArrayView(data).sliced(key->at + i * unit, unit);
      if (std::all_of(character.begin(), character.end(), [](char c) { return c == 0; }))
        return true;
    }
    return false;
  }

  // The object's references when it is an array, set or dictionary.
  std::optional<Object> read(quint64 object) const {
    const auto found = header(object);
    if (!found)
      return std::nullopt;
    const auto [kind, count, at] = *found;
    if (kind != 0xA && kind != 0xC && kind != 0xD)
      return Object{};
    const quint64 references = kind == 0xD ? count * 2 : count;
    if (references * referenceSize > quint64(data.size() - at))
      return std::nullopt;
    Object content{true, {}};
    content.references.reserve(references);
    for (quint64 i = 0; i < references; ++i) {
      const quint64 reference = *number(at + qsizetype(i) * referenceSize, referenceSize);
      if (kind == 0xD && i < count && reference < objectCount && keyHoldsNul(reference))
        return std::nullopt;
      content.references.push_back(reference);
    }
    return content;
  }

  const QByteArray &data;
  int offsetSize = 0;
  int referenceSize = 0;
  qsizetype tableAt = 0;
  quint64 objectCount = 0;
};
} // namespace

bool propertyListFitsParser(const QByteArray &data, int maximumDepth) {
  if (data.startsWith("bplist00"))
    return BinaryList(data).nestsWithin(maximumDepth);
  return xmlNestsWithin(data, maximumDepth);
}
