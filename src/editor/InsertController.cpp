/*
 * Builds and draws the insert menu as a graphics item and turns a tap on one of its rows into the
 * action behind it. The constructor fills two parallel lists: m_keys, the untranslated keys that
 * selectRow dispatches on, and m_methods, their localised texts, which are painted and reported to
 * usage analytics. The two lists must stay index-aligned. Press, move and release share one
 * pressed row in m_pressed, so only a release on the row that was pressed chooses it. Picker and
 * background choices put a new screen into the shared popover, anchored on the insert button; the
 * other choices dismiss the popover and hand off to the editor's sound routes or paste.
 */
#include "InsertController.h"

#include "AddVideoController.h"
#include "InsertPhotoRoute.h"
#include "NotePageController.h"
#include "SoundRoutes.h"
#include "TemplateController.h"
#include "common/ImageHelpers.h"
#include "common/Localization.h"
#include "common/QNButton.h"
#include "common/UsageAnalytics.h"
#include "media/ImagePickerController.h"
#include "media/VideoInputs.h"
#include "sketch/PopoverItem.h"

#include <QClipboard>
#include <QGraphicsSceneMouseEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>

namespace {
// The table inside the popover's content.
constexpr qreal kTableLeft = 10;
constexpr qreal kTableTop = 20;
constexpr qreal kTableMargin = 40; // above and below the rows together
constexpr qreal kTextInset = 14;

// Read afresh at each call because the clipboard can change between building the menu and choosing
// PASTE; missing mime data counts as no picture.
bool clipboardHasPicture() {
  const QMimeData *data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasImage();
}
} // namespace

InsertController::InsertController(QGraphicsItem *parent) : QGraphicsObject(parent) {
  // These keys are matched literally in selectRow and also passed to localizedString, so their
  // spelling must suit both.
  m_keys = {QStringLiteral("SELECT BACKGROUND"), QStringLiteral("INSERT PICTURE"),
            QStringLiteral("INSERT LOCAL VIDEO"), QStringLiteral("INSERT RECORD"),
            QStringLiteral("INSERT MUSIC")};
  // Camera rows go just before the matching library row. TAKE PICTURE is inserted at index 1,
  // pushing INSERT PICTURE to 2. RECORD VIDEO then goes at the new index of INSERT LOCAL VIDEO, 3,
  // which gives seven rows.
  if (VideoInputs::available()) {
    m_keys.insert(m_keys.indexOf(QStringLiteral("INSERT PICTURE")), QStringLiteral("TAKE PICTURE"));
    m_keys.insert(m_keys.indexOf(QStringLiteral("INSERT LOCAL VIDEO")),
                  QStringLiteral("RECORD VIDEO"));
  }
  // PASTE is appended last, so when it is present it gets the bottom row picture.
  if (clipboardHasPicture())
    m_keys.append(QStringLiteral("PASTE"));
  // m_methods is filled in the same order, so index i names the same row in both lists.
  for (const QString &key : std::as_const(m_keys))
    m_methods.append(localizedString(key));
  // Only left-button presses reach the press, move and release handlers below.
  setAcceptedMouseButtons(Qt::LeftButton);
}

QString InsertController::title() const {
  return localizedString(QStringLiteral("INSERT"));
}

void InsertController::setButton(QNButton *button) {
  m_button = button;
}

void InsertController::setNotePageController(NotePageController *editor) {
  m_editor = editor;
}

QSizeF InsertController::contentSizeForViewInPopover() const {
  // The height grows with the row count: seven rows give 7 × 45 + 40 = 355 points.
  return {kWidth, m_methods.size() * kRowHeight + kTableMargin};
}

QRectF InsertController::boundingRect() const {
  return QRectF(QPointF(), contentSizeForViewInPopover());
}

QRectF InsertController::rowRect(int index) const {
  // Rows are stacked from y = 20 with a 10-point inset on each side, so row 2 spans y 110 to 155
  // and x 10 to 240.
  return QRectF(kTableLeft, kTableTop + index * kRowHeight, kWidth - 2 * kTableLeft, kRowHeight);
}

QString InsertController::rowPictureName(int index, bool pressed) const {
  // Only the last row uses the bottom picture and every other row uses the top one; a pressed row
  // adds an 's', e.g. cell_bg_tops.
  const bool last = index == m_methods.size() - 1;
  QString name = last ? QStringLiteral("cell_bg_bottom") : QStringLiteral("cell_bg_top");
  if (pressed)
    name += QLatin1Char('s');
  return name;
}

int InsertController::rowAt(const QPointF &point) const {
  // Rows don't overlap, so the first hit is the only one; a point in the margins or past the last
  // row gives -1.
  for (int i = 0; i < m_methods.size(); ++i) {
    if (rowRect(i).contains(point))
      return i;
  }
  return -1;
}

void InsertController::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->setRenderHint(QPainter::Antialiasing);
  QFont font = painter->font();
  font.setPixelSize(17);
  painter->setFont(font);
  for (int i = 0; i < m_methods.size(); ++i) {
    const QRectF row = rowRect(i);
    // m_pressed is -1 when nothing is pressed, which matches no row index.
    painter->drawImage(row, artworkImage(rowPictureName(i, i == m_pressed)));
    painter->setPen(QColor(60, 60, 60));
    // Text is inset 14 on the left and 28 on the right, which leaves room for the arrow whose tip
    // sits 14 from the right edge.
    painter->drawText(row.adjusted(kTextInset, 0, -2 * kTextInset, 0),
                      Qt::AlignVCenter | Qt::AlignLeft, m_methods.at(i));
    // The disclosure arrow.
    const QPointF tip(row.right() - kTextInset, row.center().y());
    QPen arrow(QColor(150, 150, 150), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(arrow);
    painter->drawPolyline(QPolygonF{tip + QPointF(-6, -7), tip, tip + QPointF(-6, 7)});
  }
}

void InsertController::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  // A press outside every row records -1, so the following release cannot choose anything.
  m_pressed = rowAt(event->pos());
  update();
}

void InsertController::mouseMoveEvent(QGraphicsSceneMouseEvent *event) {
  const int row = rowAt(event->pos());
  // Leaving the pressed row cancels the press for good: m_pressed becomes -1, so sliding back and
  // releasing on that row does not choose it.
  if (row != m_pressed) {
    m_pressed = -1;
    update();
  }
}

void InsertController::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
  const int row = rowAt(event->pos());
  // A choice needs the press and the release on the same row; the highlight is cleared before the
  // row's action runs.
  const bool chosen = row >= 0 && row == m_pressed;
  m_pressed = -1;
  update();
  if (chosen)
    selectRow(row);
}

void InsertController::selectRow(int index) {
  // selectRow is public, so indexes from outside callers are checked here.
  if (index < 0 || index >= m_keys.size())
    return;
  const QString key = m_keys.at(index);
  const QString text = m_methods.at(index);
  PopoverItem *popover = PopoverItem::sharedPopover();
  // Dismissing lets this menu go later, once this event is over.
  if (key == QLatin1String("SELECT BACKGROUND")) {
    selectBackground();
  } else if (key == QLatin1String("INSERT PICTURE") || key == QLatin1String("TAKE PICTURE")) {
    // The picker and background branches dismiss the popover inside their helpers.
    presentPicker(MediaFolder::Kind::Pictures, key == QLatin1String("TAKE PICTURE"));
  } else if (key == QLatin1String("INSERT LOCAL VIDEO") || key == QLatin1String("RECORD VIDEO")) {
    presentPicker(MediaFolder::Kind::Movies, key == QLatin1String("RECORD VIDEO"));
  } else if (key == QLatin1String("INSERT RECORD")) {
    // The recorder dismisses with true, while music and paste dismiss with false. Music needs this
    // menu's scene, which is read after dismissing, and is skipped when there is none.
    popover->dismiss(true);
    if (m_editor)
      m_editor->soundRoutes()->showRecorder();
  } else if (key == QLatin1String("INSERT MUSIC")) {
    popover->dismiss(false);
    if (m_editor && scene())
      m_editor->soundRoutes()->showMusicList(scene());
  } else if (key == QLatin1String("PASTE")) {
    popover->dismiss(false);
    // The clipboard may have lost its picture since the menu was made.
    if (m_editor && clipboardHasPicture())
      m_editor->pasteData(QGuiApplication::clipboard()->image());
  }
  // This is counted for every in-range row, even when no editor was there to act. The label is the
  // localised text, so it differs by language.
  UsageAnalytics::shared().event(QStringLiteral("insert"), {{QStringLiteral("label"), text}});
}

void InsertController::presentPicker(MediaFolder::Kind kind, bool camera) {
  PopoverItem *popover = PopoverItem::sharedPopover();
  // The scene is read before dismissing so the picker opens in the scene this menu was shown in.
  QGraphicsScene *shownIn = scene();
  popover->dismiss(false);
  // With no editor, button or scene, the popover is only closed and nothing opens.
  if (!m_editor || !m_button || !shownIn)
    return;
  auto *picker = new ImagePickerController(kind);
  // The route lives with the picker and hands what was picked to the editor.
  if (kind == MediaFolder::Kind::Movies)
    picker->setDelegate(new AddVideoController(m_editor, picker));
  else
    picker->setDelegate(new InsertPhotoRoute(m_editor, picker));
  // The camera is used for TAKE PICTURE and RECORD VIDEO, and the library otherwise.
  picker->setSourceType(camera ? ImagePickerController::SourceType::Camera
                               : ImagePickerController::SourceType::PhotoLibrary);
  // The shared popover is reused with new content and reopened from the insert button's scene
  // rectangle.
  popover->setContentItem(picker, ImagePickerController::popoverSize());
  popover->presentFromRect(m_button->sceneBoundingRect(), shownIn, true);
}

void InsertController::selectBackground() {
  PopoverItem *popover = PopoverItem::sharedPopover();
  QGraphicsScene *shownIn = scene();
  popover->dismiss(false);
  if (!m_editor || !m_button || !shownIn)
    return;
  auto *list = new TemplateController;
  // The chosen background goes straight to the editor; Qt drops the connection when either object
  // is destroyed.
  connect(list, &TemplateController::didSelectBackground, m_editor.data(),
          &NotePageController::didSelectBackground);
  popover->setContentItem(list, TemplateController::contentSizeForViewInPopover());
  popover->presentFromRect(m_button->sceneBoundingRect(), shownIn, true);
}
