/*
 * Reads the song list on a worker through a watcher started in the constructor, then paints a
 * title bar and the rows visible at m_offset. Press, move and release decide between scrolling
 * (once a move exceeds kTapSlop) and choosing a row. selectRow disables the list, shows a waiting
 * alert and starts a second worker that copies the song. exported collects that result, clears
 * m_export so a new row can be chosen, emits recordingReady on success and importFinished in every
 * case.
 */
#include "LocalMusicController.h"

#include "common/FolderPaths.h"
#include "common/Localization.h"
#include "common/QNAlertView.h"
#include "media/MusicExporter.h"
#include "store/RecordWidgetData.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>

namespace {
constexpr qreal kTapSlop = 6; // a press that moves further scrolls instead of choosing
constexpr qreal kTextInset = 15;
const QColor kInk(0x3a, 0x3f, 0x47);
const QColor kDurationInk(0x8a, 0x8e, 0x96);

QFont listFont(int pixelSize, bool bold) {
  QFont font;
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}
} // namespace

LocalMusicController::LocalMusicController(QGraphicsItem *parent)
    : QGraphicsObject(parent), m_loading(new QFutureWatcher<QList<MusicItem>>(this)) {
  // Painting and child items stay within the popover's bounds.
  setFlag(ItemClipsToShape);
  connect(m_loading, &QFutureWatcherBase::finished, this, [this] {
    // No result when the reading was cancelled before one was added: the list stays empty, but it
    // still counts as loaded.
    if (m_loading->future().resultCount() > 0)
      m_musicArray = m_loading->result();
    m_loaded = true;
    update();
  });
  m_loading->setFuture(
      QtConcurrent::run([library = MusicLibrary()](QPromise<QList<MusicItem>> &promise) {
        promise.addResult(library.songs([&promise] { return promise.isCanceled(); }));
      }));
}

// A list closed while it reads the folder stops the reading, so that a big
// folder does not hold up the program's end; one closed while it copies takes
// its waiting alert with it (the copy finishes and stays in the temporary folder).
LocalMusicController::~LocalMusicController() {
  m_loading->cancel();
  if (m_waiting)
    m_waiting->dismissAnimated(false);
}

// The watcher's future ends before its finished() reaches the list.
bool LocalMusicController::isLoading() const {
  return !m_loaded;
}

QRectF LocalMusicController::boundingRect() const {
  return QRectF(QPointF(0, 0), popoverSize());
}

QRectF LocalMusicController::listRect() const {
  return boundingRect().adjusted(0, kBarHeight, 0, 0);
}

QRectF LocalMusicController::rowRect(int row) const {
  // Unscrolled, row 0 starts at y 44; with m_offset 66, row 2 starts at 44 + 88 − 66 = 66.
  return QRectF(0, kBarHeight + row * kRowHeight - m_offset, popoverSize().width(), kRowHeight);
}

void LocalMusicController::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  const QRectF bar(0, 0, popoverSize().width(), kBarHeight);
  painter->fillRect(bar, QColor(0xf6, 0xf4, 0xef));
  painter->setPen(kInk);
  painter->setFont(listFont(18, true));
  painter->drawText(bar, Qt::AlignCenter, localizedString(QStringLiteral("LOCAL MUSIC")));

  const QRectF list = listRect();
  painter->fillRect(list, Qt::white);
  painter->setPen(QColor(0xd8, 0xd6, 0xd0));
  painter->drawLine(bar.bottomLeft(), bar.bottomRight());
  painter->save();
  painter->setClipRect(list);
  painter->setFont(listFont(17, false));
  // With offset 66 the first row drawn is int(66 / 44) = 1; the loop stops at the first row whose
  // top lies below the list.
  const int first = std::max(0, int(m_offset / kRowHeight));
  for (int row = first; row < m_musicArray.size(); ++row) {
    const QRectF rect = rowRect(row);
    if (rect.top() >= list.bottom())
      break;
    const QRectF text = rect.adjusted(kTextInset, 0, -kTextInset, 0);
    const QString length = durationText(m_musicArray[row].seconds);
    // The duration is drawn first so its width is known; the title gets whatever remains of the
    // 290 px text width after that and a kTextInset gap, and is elided to fit.
    const qreal lengthWidth = painter->fontMetrics().horizontalAdvance(length);
    painter->setPen(kDurationInk);
    painter->drawText(text, Qt::AlignRight | Qt::AlignVCenter, length);
    painter->setPen(Qt::black);
    const int titleWidth = int(text.width() - lengthWidth - kTextInset);
    painter->drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter,
        painter->fontMetrics().elidedText(m_musicArray[row].title, Qt::ElideRight, titleWidth));
    painter->setPen(QColor(0xe3, 0xe1, 0xdc));
    painter->drawLine(QPointF(kTextInset, rect.bottom() - 0.5),
                      QPointF(rect.right(), rect.bottom() - 0.5));
  }
  painter->restore();
}

QString LocalMusicController::durationText(double seconds) {
  // Negative lengths count as 0 and fractions are dropped: 3725.9 gives 3725, shown as "1:02:05";
  // 59.9 gives "0:59".
  const qint64 whole = qint64(std::max(seconds, 0.0));
  if (whole >= 3600)
    return QString::asprintf("%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  return QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
}

void LocalMusicController::scrollTo(qreal offset) {
  // The list is 540 − 44 = 496 px tall, so with 11 songs or fewer (484 px) the offset stays 0;
  // with 12 songs (528 px) it can reach 32.
  const qreal longest = std::max(0.0, m_musicArray.size() * kRowHeight - listRect().height());
  m_offset = std::clamp(offset, 0.0, longest);
  update();
}

void LocalMusicController::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  event->accept();
  m_pressPoint = event->pos();
  // Moves scroll relative to the offset at the press, so drag deltas do not accumulate.
  m_pressOffset = m_offset;
  m_dragging = false;
}

void LocalMusicController::mouseMoveEvent(QGraphicsSceneMouseEvent *event) {
  const qreal dy = event->pos().y() - m_pressPoint.y();
  // Once past the slop the gesture stays a drag until the next press, so its release chooses
  // nothing.
  m_dragging = m_dragging || std::abs(dy) > kTapSlop;
  if (m_dragging)
    scrollTo(m_pressOffset - dy);
}

void LocalMusicController::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
  if (m_dragging || !listRect().contains(event->pos()))
    return;
  // A release at y 110 with offset 0 picks floor(66 / 44) = 1; rows past the last song are turned
  // down by selectRow.
  selectRow(int(std::floor((event->pos().y() - kBarHeight + m_offset) / kRowHeight)));
}

void LocalMusicController::wheelEvent(QGraphicsSceneWheelEvent *event) {
  // One wheel notch (delta 120) scrolls one row; a positive delta scrolls towards the top.
  scrollTo(m_offset - event->delta() / 120.0 * kRowHeight);
  event->accept();
}

void LocalMusicController::selectRow(int row) {
  // A non-null m_export means a copy is still running, so further choices are ignored until it
  // ends.
  if (row < 0 || row >= m_musicArray.size() || m_export)
    return;
  const MusicItem song = m_musicArray[row];
  m_waiting = QNAlertView::alertWithTitle(localizedString(QStringLiteral("COPING")), QString(),
                                          QNAlertTypeWaiting);
  // Disabled, the list takes no input while the copy runs.
  setEnabled(false);
  m_export = new QFutureWatcher<QString>(this);
  connect(m_export, &QFutureWatcherBase::finished, this, [this, song] { exported(song); });
  m_export->setFuture(QtConcurrent::run(
      [path = song.path, folder = confirmFileAtPath(temporaryPathWithName(QString()), true)] {
        return MusicExporter::exportSong(path, folder);
      }));
}

void LocalMusicController::exported(const MusicItem &song) {
  // An empty result means no copy was made. The watcher is deleted later because this code runs
  // inside its finished signal.
  const QString copy = m_export->result();
  m_export->deleteLater();
  m_export = nullptr;
  // The guarded pointer is null if the alert has already gone.
  if (m_waiting)
    m_waiting->dismissAnimated(true);
  setEnabled(true);
  if (!copy.isEmpty()) {
    RecordWidgetData data;
    data.setRecordPath(QFileInfo(copy).fileName());
    // Stored as text with six decimals, e.g. 215.5 becomes "215.500000".
    data.setSeconds(QString::asprintf("%f", song.seconds));
    data.setTitle(song.title);
    Q_EMIT recordingReady(data, copy);
  }
  // Sent whether or not a copy was handed over, so the owner can always close the popover.
  Q_EMIT importFinished();
}
