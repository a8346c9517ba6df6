#pragma once

#include "EditorScreen.h"
#include "ManualAnimationDriver.h"

#include "common/FolderPaths.h"
#include "common/Localization.h"
#include "common/PropertyList.h"
#include "common/QNAlertCenter.h"
#include "common/QNAlertView.h"
#include "common/QNSwitch.h"
#include "editor/NotePageController.h"
#include "editor/SaveController.h"
#include "editor/SetupController.h"
#include "shell/UserDefaults.h"
#include "store/NoteBook.h"
#include "sync/QuillSyncManager.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariantMap>
#include <algorithm>

inline QByteArray fileBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A notice of that text key is up.
inline bool noticeShown(const QString &key) {
  const QList<QNAlertView *> alerts = QNAlertCenter::sharedQNAlertCenter().alerts();
  return std::any_of(alerts.cbegin(), alerts.cend(), [&](const QNAlertView *alert) {
    return alert->type() == QNAlertTypeNotice && alert->tip() == localizedString(key);
  });
}

// A home whose Quill.ini is written before the editor opens, and the
// animation clock.
struct SyncSettingsHome {
  explicit SyncSettingsHome(const QVariantMap &keys) {
    setHomeFolder(home.path());
    QSettings ini(UserDefaults::standardPath(), QSettings::IniFormat);
    for (auto key = keys.cbegin(); key != keys.cend(); ++key)
      ini.setValue(key.key(), key.value());
  }
  QTemporaryDir home;
  ManualAnimationDriver clock;
};

// The editor over that home, in its editing mode, with the way to its
// notebook settings panel and what the sync queue file holds.
struct SyncSettingsScreen : SyncSettingsHome, EditorScreen {
  explicit SyncSettingsScreen(const QVariantMap &keys)
      : SyncSettingsHome(keys), EditorScreen(home.path()) {
    tap(editor->modeSwitchView());
  }
  // The file "page.json" holding bytes in the notebook's folder, as a saved page leaves one.
  bool putPageFile(const QByteArray &bytes) const {
    QFile page(book->homePath() + QStringLiteral("/page.json"));
    return QDir().mkpath(book->homePath()) && page.open(QIODevice::WriteOnly) &&
           page.write(bytes) == bytes.size();
  }
  SetupController *openSettings() {
    tap(editor->item(NotePageController::kSettingsTag));
    clock.advance(500);
    SaveController *menu = shown<SaveController>();
    if (!menu)
      return nullptr;
    tap(menu->settingsButton());
    clock.advance(SetupController::kPopMs);
    return shown<SetupController>();
  }
  void close(SetupController *panel, bool done) {
    tap(done ? panel->doneButton() : panel->cancelButton());
    clock.advance(SetupController::kFadeMs + 50);
  }
  // The queue of this notebook in "SyncInfo.plist", as stored.
  QVariantList storedQueue() const {
    return PropertyList::read(QuillSyncManager::syncInfoPath())
        .toMap()
        .value(book->identifier())
        .toList();
  }
  bool storedAsManaged() const {
    return PropertyList::read(QuillSyncManager::syncInfoPath())
        .toMap()
        .contains(book->identifier());
  }
};
