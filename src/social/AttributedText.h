#pragma once

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>

// A plain text with coloured runs; a run may carry the web address it stands for. Runs lie
// inside the text, in order, and never overlap. Never read as markup. A value; any thread.
struct AttributedText {
  struct Run {
    int start = 0;
    int length = 0;
    QColor color;
    QString link; // empty unless the run is a web address
    bool operator==(const Run &) const = default;
  };

  QString text;
  QList<Run> runs;

  bool operator==(const AttributedText &) const = default;
};
Q_DECLARE_METATYPE(AttributedText)
