#pragma once

#include "common/AtomicFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// The edits the "never lose a note" run makes to one notebook: pages saved,
// pictures written, both deleted; the same script gives the same files.
namespace NotebookScript {
inline const QString book = QStringLiteral("com.quill.script");
inline constexpr int steps = 90;

struct Change {
  QString method; // "ADD" or "DELETE"
  QString path;
};

inline QByteArray bytes(int step, int size) {
  QByteArray data(size, Qt::Uninitialized);
  quint32 state = 2654435761u * quint32(step + 1);
  for (char &c : data) {
    state = state * 1664525u + 1013904223u;
    c = char(state >> 24);
  }
  return data;
}

// The notebook as it is made, before any step.
inline void create(const QString &home) {
  QDir().mkpath(home + QStringLiteral("/src"));
  writeFileAtomically(home + QStringLiteral("/info.plist"), "<plist/>");
  writeFileAtomically(home + QStringLiteral("/page_0.json"), "first page");
}

// Applies one step to the notebook's home folder (again, when repeated).
inline Change apply(const QString &home, int step) {
  switch (step % 6) {
  case 3: {
    const QString path = home + QStringLiteral("/src/picture_%1.png").arg(step % 4);
    writeFileAtomically(path, bytes(step, 3000 + 211 * step));
    return {QStringLiteral("ADD"), path};
  }
  case 4: {
    const QString path = home + QStringLiteral("/page_%1.json").arg(step * 3 % 7);
    QFile::remove(path);
    return {QStringLiteral("DELETE"), path};
  }
  case 5: {
    const QString path = home + QStringLiteral("/src/picture_%1.png").arg(step % 4);
    QFile::remove(path);
    return {QStringLiteral("DELETE"), path};
  }
  default: {
    const QString path = home + QStringLiteral("/page_%1.json").arg(step % 7);
    writeFileAtomically(path, "page saved at step " + QByteArray::number(step) +
                                  bytes(step, 500 + 13 * step).toBase64());
    return {QStringLiteral("ADD"), path};
  }
  }
}
} // namespace NotebookScript
