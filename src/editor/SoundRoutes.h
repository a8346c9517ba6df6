#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class LocalMusicController;
class NotePageView;
class QGraphicsScene;
class RecordViewController;
class RecordWidget;
class RecordWidgetData;

// The editor's ways to put sound on its page: Ctrl+R pops up the recording
// panel and Ctrl+Shift+M shows the music list in the popover, below the top
// of the page. What either hands over becomes a recording widget in the
// middle of the page, made the active widget; placing it can be undone like
// any widget added. The keys count only on an editable page, while no text is
// being edited and no save runs. The page view is not owned. Main thread.
class SoundRoutes : public QObject {
  Q_OBJECT
public:
  // saving answers whether a save is under way.
  SoundRoutes(NotePageView *page, std::function<bool()> saving, QObject *parent = nullptr);
  ~SoundRoutes() override;

  // Reads the keys of scene from now on, or of none.
  void watch(QGraphicsScene *scene);

  // The panel, popped up; it deletes itself when it closes.
  RecordViewController *showRecorder();
  // The list, in the shared popover over scene, which owns it.
  LocalMusicController *showMusicList(QGraphicsScene *scene);
  // The handed-over recording at filePath, titled as data says, on the page;
  // null when the page view is gone.
  RecordWidget *placeRecording(const RecordWidgetData &data, const QString &filePath);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QPointer<NotePageView> m_page;
  std::function<bool()> m_saving;
  QPointer<QGraphicsScene> m_scene;
};
