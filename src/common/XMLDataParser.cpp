#include "XMLDataParser.h"

#include "DiagnosticLog.h"

#include <QFile>
#include <QVariantList>
#include <QXmlStreamReader>

#include <vector>

namespace {
// Markup nested deeper than this is refused: the maps it would make are
// freed recursively, one stack frame per level.
constexpr qsizetype kMaximumDepth = 256;

// Stores value under key in parent: as it is the first time, as a list of
// both the second time, appended to that list after that (in place, so that
// many siblings of one name cost linear time).
void addEntry(QVariantMap &parent, const QString &key, const QVariant &value) {
  auto it = parent.find(key);
  if (it == parent.end()) {
    parent.insert(key, value);
  } else if (it->typeId() == QMetaType::QVariantList) {
    static_cast<QVariantList *>(it->data())->append(value);
  } else {
    *it = QVariantList{*it, value};
  }
}

// Appends in place: text in many pieces (between entities, comments or
// CDATA blocks) costs linear time.
void addContent(QVariantMap &element, QStringView text, bool isCData) {
  QVariant &value = element[XMLDataParser::valueKey];
  if (isCData) {
    if (value.typeId() != QMetaType::QByteArray)
      value = QByteArray();
    static_cast<QByteArray *>(value.data())->append(text.toUtf8());
  } else if (value.typeId() == QMetaType::QString) {
    static_cast<QString *>(value.data())->append(text);
  }
}
} // namespace

XMLDataParser::XMLDataParser(const QString &text) : m_data(text.toUtf8()) {}

XMLDataParser::XMLDataParser(const QByteArray &data) : m_data(data) {}

XMLDataParser XMLDataParser::withContentOfFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    QUILL_LOG_ERROR("markup file: open", "file", file.error(), path);
    return XMLDataParser(QByteArray());
  }
  return XMLDataParser(file.readAll());
}

QVariantMap XMLDataParser::parse() const {
  QXmlStreamReader reader(m_data);
  std::vector<QVariantMap> open;
  QVariantMap root;
  bool haveRoot = false;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
    case QXmlStreamReader::StartElement: {
      if (qsizetype(open.size()) == kMaximumDepth) {
        QUILL_LOG_ERROR("markup: parse", "xml", kMaximumDepth, "nested too deeply");
        return {};
      }
      QVariantMap element;
      for (const QXmlStreamAttribute &attribute : reader.attributes())
        element.insert(attribute.qualifiedName().toString(), attribute.value().toString());
      element.insert(nameKey, reader.qualifiedName().toString());
      element.insert(valueKey, QString());
      open.push_back(std::move(element));
      break;
    }
    case QXmlStreamReader::Characters:
      if (!open.empty())
        addContent(open.back(), reader.text(), reader.isCDATA());
      break;
    case QXmlStreamReader::EndElement: {
      QVariantMap element = std::move(open.back());
      open.pop_back();
      if (open.empty()) {
        root = std::move(element);
        haveRoot = true;
      } else {
        addEntry(open.back(), element.value(nameKey).toString(), element);
      }
      break;
    }
    default:
      break;
    }
  }
  if (reader.hasError() || !haveRoot)
    return {};
  return root;
}

QVariantMap dictionaryWithXMLString(const QString &text) {
  return XMLDataParser(text).parse();
}
