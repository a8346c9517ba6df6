/*
 * Implements the text box widget: a QGraphicsTextItem editor below a 15-point strip, with delete
 * and resize handles, whose height follows its text. Text comes in through loadDocument, either
 * from a stored styled-text file or from the record's plain text, or through user edits.
 * documentChanged restyles those edits and snapshots them into m_saveAttributeString, and
 * m_textChanged then tells addFilesToSave to write the file. The global styled mode decides
 * whether edits keep per-run styles or the whole text takes the box's font and colour. m_loading
 * guards the document signals while the code itself changes the document.
 */
#include "TextWidget.h"

#include "EditorArtwork.h"
#include "NotePageView.h"
#include "TextTool.h"
#include "WidgetFileName.h"
#include "common/ExcerptNotifications.h"
#include "common/FolderPaths.h"
#include "common/NotificationCenter.h"
#include "common/PropertyList.h"
#include "common/URLHelpers.h"
#include "store/NoteBook.h"
#include "store/PageSaveJob.h"
#include "store/StoreFiles.h"
#include "store/StyledTextDocument.h"
#include "store/TextWidgetData.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVariantAnimation>
#include <qdrawutil.h>

namespace {
constexpr qreal kEditorTop = 15;
constexpr qreal kResizeStrip = 30;
// A process-wide switch read by every text box. In plain mode the whole text takes one font and
// colour, a touch on delete removes the box at once, and a box left blank is removed when it is
// deactivated.
bool g_styledMode = true;

QFont defaultFont() {
  QFont font = QGuiApplication::font();
  font.setPointSizeF(18);
  return font;
}
} // namespace

void TextWidget::registerKind() {
  // The factory gives null for a record that is not a TextWidgetData.
  registerWidgetClass(QStringLiteral("TextWidget"), [](const WidgetData &data) -> NoteBookWidget * {
    const auto *text = dynamic_cast<const TextWidgetData *>(&data);
    return text ? new TextWidget(*text) : nullptr;
  });
}

bool TextWidget::styledMode() {
  return g_styledMode;
}
void TextWidget::setStyledMode(bool styled) {
  g_styledMode = styled;
}

QString TextWidget::newTextName() {
  return WidgetFileName::newName(QStringLiteral(".plist"));
}

TextWidget::TextWidget(const QRectF &frame, QGraphicsItem *parent)
    : NoteBookWidget(frame, parent), m_font(defaultFont()), m_textName(newTextName()) {
  build();
}

TextWidget::TextWidget(const TextWidgetData &data, QGraphicsItem *parent)
    : NoteBookWidget(data.frame(), parent), m_font(defaultFont()), m_textName(data.textName()) {
  // A missing name, or one that fails isPlainFileName, is replaced by a fresh name before any file
  // path is built from it.
  if (m_textName.isEmpty() || !isPlainFileName(m_textName))
    m_textName = newTextName();
  WidgetFileName::noteTaken(m_textName);
  // Font and colour are read from the record only when their attributes are present. Otherwise the
  // 18-point default and the member's default colour stay.
  if (!data.stringAttribute(QStringLiteral("font")).isEmpty())
    m_font = data.font();
  if (!data.stringAttribute(QStringLiteral("textColor")).isEmpty())
    m_textColor = data.textColor();
  build();
  const QString text = data.text();
  StyledText styled;
  // Only styled mode reads the separate styled-text file; plain mode always starts from the
  // record's plain text.
  if (g_styledMode) {
    const QString file =
        StoreFiles::pathInFolder(resourcePath(), m_textName + QLatin1String(".plist"));
    if (!file.isEmpty() && QFile::exists(file))
      styled = StyledText::read(file);
  }
  // A box whose file was read is stored as it is; one made from its record's text is not yet.
  m_textChanged = styled.runs.isEmpty();
  if (styled.runs.isEmpty())
    styled = StyledTextDocument::plainStyledText(text, m_font, m_textColor);
  m_attributedString = styled;
  loadDocument(styled);
}

TextWidget::~TextWidget() = default;

void TextWidget::build() {
  m_textView = new QGraphicsTextItem(this);
  m_textView->setPos(0, kEditorTop);
  m_textView->document()->setDocumentMargin(4);
  m_textView->document()->setDefaultFont(StyledTextDocument::documentFont(m_font));
  m_textView->setDefaultTextColor(m_textColor);
  m_textView->setFlag(ItemIsFocusable);
  // Sees the reading taps on the editor, for the addresses in the text.
  setFiltersChildEvents(true);
  connect(m_textView->document(), &QTextDocument::contentsChange, this,
          [this](int position, int, int added) {
            // Records where the latest user edit put its characters, for documentChanged; changes
            // made while m_loading is set are not recorded.
            if (!m_loading)
              m_aRange = {position, added};
          });
  // QTextDocument emits contentsChange before contentsChanged, so m_aRange is already set when
  // documentChanged runs.
  connect(m_textView->document(), &QTextDocument::contentsChanged, this,
          &TextWidget::documentChanged);
  m_deleteBtn =
      new QGraphicsPixmapItem(EditorArtwork::picture(QStringLiteral("text_delete_btn")), this);
  m_resizeBtn =
      new QGraphicsPixmapItem(EditorArtwork::picture(QStringLiteral("scaling_right_arrow")), this);
  for (QGraphicsItem *handle :
       {static_cast<QGraphicsItem *>(m_deleteBtn), static_cast<QGraphicsItem *>(m_resizeBtn)}) {
    // The handles take no buttons themselves. Touches on them are found from the widget's own
    // touches by onDeleteButton and beginsResizing.
    handle->setAcceptedMouseButtons(Qt::NoButton);
    handle->setVisible(false);
    handle->setZValue(1);
  }
  m_heightAnimation = new QVariantAnimation(this);
  m_heightAnimation->setDuration(300);
  // Each animation step changes only the height and keeps the current width.
  connect(m_heightAnimation, &QVariantAnimation::valueChanged, this,
          [this](const QVariant &value) { setSize(QSizeF(size().width(), value.toReal())); });
  // This marking and sizing run before either constructor loads text; the record constructor sets
  // m_textChanged again afterwards.
  m_textChanged = true;
  sizeChanged();
  updateInteraction();
}

void TextWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  // The frame is drawn only while the box is active.
  if (!isActive())
    return;
  const QPixmap frame = EditorArtwork::picture(QStringLiteral("widget_box_bg"));
  // The 5-point margins keep the artwork's corners unscaled while its edges stretch around the
  // box.
  qDrawBorderPixmap(painter, boundingRect().toRect(), QMargins(5, 5, 5, 5), frame);
}

QString TextWidget::text() const {
  return m_textView->document()->toPlainText();
}

void TextWidget::setText(const QString &text) {
  // Replaces all the text with one run in the box's current font and colour, dropping any earlier
  // styles.
  setAttributedString(StyledTextDocument::plainStyledText(text, m_font, m_textColor));
}

void TextWidget::setAttributedString(const StyledText &text) {
  m_attributedString = text;
  loadDocument(text);
  m_textChanged = true;
  recordChanged();
}

void TextWidget::loadDocument(const StyledText &text) {
  m_loading = true;
  // m_loading stops contentsChange and documentChanged from treating this load as a user edit.
  StyledTextDocument::setStyledText(*m_textView->document(), text);
  m_loading = false;
  // The snapshot that is saved later is taken from the document, not from the given text, so it
  // matches what the editor holds.
  m_saveAttributeString = StyledTextDocument::toStyledText(*m_textView->document());
  // Loaded text sets the height at once, with no animation.
  sizeToFitText(false);
}

void TextWidget::documentChanged() {
  if (m_loading)
    return;
  QTextDocument *document = m_textView->document();
  // The document says where the edit put its characters; guessing that from the
  // texts before and after cannot tell which of two equal letters is the new one.
  const TextRange inserted = std::exchange(m_aRange, {});
  const int end = document->characterCount() - 1; // the last paragraph's end is no character
  // Restyling changes the document again; m_loading keeps that change from re-entering this method
  // or being recorded as an edit.
  m_loading = true;
  // Plain mode restyles the whole text on every edit. Styled mode restyles only the inserted
  // characters, so typing takes the current font and colour while earlier runs keep theirs.
  // Example: with end 10, an insertion recorded at 8 with length 5 is cut to 2. A deletion (length
  // 0), or an insertion at or past end, restyles nothing.
  if (!g_styledMode)
    StyledTextDocument::restyle(*document, 0, end, m_font, m_textColor);
  else if (inserted.length > 0 && inserted.location < end)
    StyledTextDocument::restyle(*document, inserted.location,
                                std::min(inserted.length, end - inserted.location), m_font,
                                m_textColor);
  m_loading = false;
  m_saveAttributeString = StyledTextDocument::toStyledText(*document);
  m_textChanged = true;
  recordChanged();
  // Unlike a load, an edit animates the height change.
  sizeToFitText();
}

void TextWidget::changeAttribute(int location, int length) {
  m_loading = true;
  StyledTextDocument::restyle(*m_textView->document(), location, length, m_font, m_textColor);
  m_loading = false;
  m_saveAttributeString = StyledTextDocument::toStyledText(*m_textView->document());
  m_textChanged = true;
  recordChanged();
}

void TextWidget::restyleSelectionOrBlank() {
  QTextDocument *document = m_textView->document();
  const QTextCursor cursor = m_textView->textCursor();
  // Plain mode restyles everything; styled mode restyles only a selection. With just a caret, the
  // change reaches the next typed characters through documentChanged.
  if (!g_styledMode)
    changeAttribute(0, document->characterCount() - 1);
  else if (cursor.hasSelection())
    changeAttribute(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
  // A blank box takes the font and colour for the first character typed.
  if (text().trimmed().isEmpty()) {
    document->setDefaultFont(StyledTextDocument::documentFont(m_font));
    m_textView->setDefaultTextColor(m_textColor);
  }
  sizeToFitText();
}

void TextWidget::setFont(const QFont &font) {
  m_font = font;
  restyleSelectionOrBlank();
}

void TextWidget::setTextColor(const QColor &color) {
  m_textColor = color;
  restyleSelectionOrBlank();
}

void TextWidget::setEditing(bool editing) {
  m_editing = editing;
  updateInteraction();
  if (editing) {
    // Focus gives the editor the keyboard; editingBegan is emitted after it.
    m_textView->setFocus(Qt::OtherFocusReason);
    Q_EMIT editingBegan(this);
  } else if (m_textView->hasFocus()) {
    m_textView->clearFocus();
  }
}

void TextWidget::updateInteraction() {
  // Only an editor that takes touches itself is picked by the scene.
  m_textView->setAcceptedMouseButtons(isReadOnly() || m_editing ? Qt::LeftButton : Qt::NoButton);
  // A read-only box allows selecting and following links but not editing. An editable box that is
  // not being edited takes no text interaction, so touches reach the widget instead.
  if (isReadOnly())
    m_textView->setTextInteractionFlags(Qt::TextBrowserInteraction);
  else
    m_textView->setTextInteractionFlags(m_editing ? Qt::TextEditorInteraction
                                                  : Qt::NoTextInteraction);
}

qreal TextWidget::fittedHeight() const {
  // The document's laid-out height plus the 15-point strip above the editor.
  return m_textView->document()->size().height() + kEditorTop;
}

void TextWidget::sizeToFitText(bool animated) {
  const qreal height = fittedHeight();
  // Compares against where a running animation is heading, so repeated calls with the same height
  // do not restart it.
  const qreal target = m_heightAnimation->state() == QAbstractAnimation::Running
                           ? m_heightAnimation->endValue().toReal()
                           : size().height();
  if (qFuzzyCompare(height, target))
    return;
  m_heightAnimation->stop();
  // Without a scene nothing is shown, so the height is set at once.
  if (!animated || !scene()) {
    setSize(QSizeF(size().width(), height));
    return;
  }
  m_heightAnimation->setStartValue(size().height());
  m_heightAnimation->setEndValue(height);
  m_heightAnimation->start();
}

void TextWidget::sizeChanged() {
  const QSizeF box = size();
  // The editor takes the box's full width, so text wraps at the box edge. The handles are pinned
  // to the top-right and bottom-right corners.
  m_textView->setTextWidth(box.width());
  const QSizeF deleteSize = m_deleteBtn->pixmap().deviceIndependentSize();
  m_deleteBtn->setPos(box.width() - deleteSize.width(), 0);
  const QSizeF resizeSize = m_resizeBtn->pixmap().deviceIndependentSize();
  m_resizeBtn->setPos(box.width() - resizeSize.width(), box.height() - resizeSize.height());
  update();
}

qreal TextWidget::deleteButtonHeight() const {
  return m_deleteBtn->pixmap().deviceIndependentSize().height();
}

bool TextWidget::onDeleteButton(const QPointF &point) const {
  // A hidden delete handle, as on an inactive or read-only box, never counts as hit.
  return m_deleteBtn->isVisible() && m_deleteBtn->contains(m_deleteBtn->mapFromParent(point));
}

bool TextWidget::beginsResizing(const QPointF &point) const {
  // The resize area is the 30-point strip along the right edge, below the delete handle. Example:
  // in a 300-wide box whose handle is 40 high, x 280 at y 50 qualifies.
  return point.x() + kResizeStrip > size().width() && point.y() > deleteButtonHeight();
}

// Decides which item takes a touch at a point given in widget coordinates.
QGraphicsItem *TextWidget::hitTest(const QPointF &point) {
  if (!contains(point))
    return nullptr;
  const bool inEditor = m_textView->contains(m_textView->mapFromParent(point));
  // A read-only box hands touches on the text to the editor, for link taps, and takes none
  // elsewhere.
  if (isReadOnly())
    return inEditor ? m_textView : nullptr;
  // Handles, and any touch while not editing, go to the widget itself; while editing, touches on
  // the text go to the editor.
  if (beginsResizing(point) || onDeleteButton(point) || !m_editing)
    return this;
  return inEditor ? static_cast<QGraphicsItem *>(m_textView) : this;
}

QUrl TextWidget::webAddressAt(const QPointF &point) const {
  // ExactHit gives -1 when the point is not on a character, and that yields an empty address.
  const int position = m_textView->document()->documentLayout()->hitTest(
      m_textView->mapFromParent(point), Qt::ExactHit);
  return position < 0 ? QUrl() : ::webAddressAt(m_textView->toPlainText(), position);
}

bool TextWidget::sceneEventFilter(QGraphicsItem *watched, QEvent *event) {
  // Only read-only events on the editor are watched, and returning false lets the editor handle
  // every event as usual.
  if (watched != m_textView || !isReadOnly())
    return false;
  if (event->type() == QEvent::GraphicsSceneMousePress) {
    const auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
    // The position is mapped from the scene into this widget's coordinates, which webAddressAt
    // then maps into the editor.
    m_pressedAddress = webAddressAt(mapFromScene(mouse->scenePos()));
  } else if (event->type() == QEvent::GraphicsSceneMouseRelease) {
    const auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
    const QUrl released = webAddressAt(mapFromScene(mouse->scenePos()));
    // A tap: lifted on the same address it went down on.
    if (!released.isEmpty() && released == m_pressedAddress)
      NotificationCenter::defaultCenter().postNotification(
          kTextLinkTappedNotification, static_cast<const NoteBookWidget *>(this),
          {{kExcerptURLKey, released.toString()}});
    // Cleared after every release, so a later release cannot match an old press.
    m_pressedAddress.clear();
  }
  return false;
}

void TextWidget::touchesBegan(const QList<ToolTouch> &touches) {
  if (isReadOnly() || touches.isEmpty())
    return;
  const ToolTouch &touch = touches.first();
  const QPointF point = mapFromParent(touch.position);
  if (onDeleteButton(point)) {
    // Plain mode deletes on touch-down. Styled mode highlights the handle and deletes only when
    // the touch lifts still on it.
    if (!g_styledMode)
      return deleteSelf();
    m_deleteTouch = touch.touchId;
    m_deleteBtn->setPixmap(EditorArtwork::picture(QStringLiteral("text_delete_btns")));
    return;
  }
  const QPointF inEditor = m_textView->mapFromParent(point);
  // A double tap on the text enters editing with the caret at the nearest character. A -1 from
  // FuzzyHit is clamped to 0.
  if (touch.tapCount == 2 && m_textView->contains(inEditor)) {
    setEditing(true);
    QTextCursor cursor = m_textView->textCursor();
    cursor.setPosition(
        std::max(0, m_textView->document()->documentLayout()->hitTest(inEditor, Qt::FuzzyHit)));
    m_textView->setTextCursor(cursor);
    return;
  }
  NoteBookWidget::touchesBegan(touches);
}

void TextWidget::touchesEnded(const QList<ToolTouch> &touches) {
  for (const ToolTouch &touch : touches) {
    // Only the touch that pressed the delete handle can delete. The handle picture is reset
    // whether or not that touch lifts on it.
    if (m_deleteTouch && touch.touchId == *m_deleteTouch) {
      m_deleteTouch.reset();
      m_deleteBtn->setPixmap(EditorArtwork::picture(QStringLiteral("text_delete_btn")));
      if (onDeleteButton(mapFromParent(touch.position)))
        return deleteSelf();
    }
  }
  NoteBookWidget::touchesEnded(touches);
}

void TextWidget::touchesCancelled(const QList<ToolTouch> &touches) {
  // A cancel clears any pending delete, whichever touches were cancelled.
  m_deleteTouch.reset();
  m_deleteBtn->setPixmap(EditorArtwork::picture(QStringLiteral("text_delete_btn")));
  NoteBookWidget::touchesCancelled(touches);
}

void TextWidget::moveByOffset(qreal dx, qreal dy) {
  // A box shorter than the layer moves only when verticalStepAllowed accepts the step; a taller
  // box is not checked.
  if (size().height() < layerHeight() && !verticalStepAllowed(dy, -25))
    return;
  NoteBookWidget::moveByOffset(dx, dy);
}

// Only the width follows the drag, down to 80; the height is then set to fittedHeight, at least
// 40.
void TextWidget::resizeByOffset(qreal dx, qreal) {
  // A running height animation is stopped so that it cannot overwrite the height set here.
  m_heightAnimation->stop();
  setSize(QSizeF(std::max<qreal>(80, size().width() + dx), size().height()));
  setSize(QSizeF(size().width(), std::max<qreal>(40, fittedHeight())));
}

void TextWidget::snapAfterMove() {
  // Only the snapped frame's top-left is used, so the box keeps its size.
  setPos(snapFrame(frame()).topLeft());
}

void TextWidget::deleteSelf() {
  removeFromPage();
}

NoteBookTool *TextWidget::toolForWidget() const {
  return TextTool::sharedTextTool();
}

WidgetDataPtr TextWidget::data() const {
  // The record carries the plain text plus the box-wide font and colour; run styles are saved only
  // in the separate file that addFilesToSave writes.
  auto record = std::make_shared<TextWidgetData>();
  record->setFrame(frame());
  record->setText(text());
  record->setTextName(m_textName);
  record->setFont(m_font);
  record->setTextColor(m_textColor);
  return record;
}

void TextWidget::addFilesToSave(PageSaveJob &job, int owner, const QString &resourceFolder) const {
  const QString file =
      StoreFiles::pathInFolder(resourceFolder, m_textName + QLatin1String(".plist"));
  // An existing file is rewritten only after a change. A box whose file does not exist yet has it
  // written at the next save even when unchanged.
  if (file.isEmpty() || (QFile::exists(file) && !m_textChanged))
    return;
  // The entry gives the final path, a temporary path from the text name, and the XML of the latest
  // snapshot.
  job.widgetFiles.append({owner,
                          file,
                          temporaryPathWithName(m_textName),
                          PropertyList::toXml(m_saveAttributeString.toPropertyList()),
                          {}});
}

bool TextWidget::showMatch(const QString &text) {
  // The search text is simplified first, so a query with runs of whitespace or line breaks
  // searches for single spaces.
  QTextCursor found = m_textView->document()->find(text.simplified());
  if (found.isNull())
    return false;
  // The match becomes the editor's selection. When there is no match, the cursor stays as it was.
  m_textView->setTextCursor(found);
  return true;
}

QStringList TextWidget::dataToClean() const {
  QStringList paths;
  const QString file =
      StoreFiles::pathInFolder(resourcePath(), m_textName + QLatin1String(".plist"));
  // Both the stored file and the temporary path are listed; a file path that could not be built is
  // left out.
  if (!file.isEmpty())
    paths.append(file);
  paths.append(temporaryPathWithName(m_textName));
  return paths;
}

void TextWidget::setActive(bool active) {
  NoteBookWidget::setActive(active);
  // Handles show only on an active, editable box.
  m_deleteBtn->setVisible(active && !isReadOnly());
  m_resizeBtn->setVisible(active && !isReadOnly());
  update();
  if (active) {
    // Activating a box points the shared text tool at its page and gives the tool the box's font
    // and colour. A settings panel made afterwards starts from them.
    TextTool *tool = TextTool::sharedTextTool();
    tool->setPageView(page());
    tool->setFont(m_font);
    tool->setTextColor(m_textColor);
    return;
  }
  // Deactivation ends editing and drops any pending delete touch.
  setEditing(false);
  m_deleteTouch.reset();
  // In plain mode, a box left with only whitespace is removed, and whitespace around the text is
  // trimmed away.
  if (!g_styledMode) {
    const QString trimmed = text().trimmed();
    if (trimmed.isEmpty())
      return removeFromPage();
    if (trimmed != text())
      setText(trimmed);
  }
}

void TextWidget::setReadOnly(bool readOnly) {
  NoteBookWidget::setReadOnly(readOnly);
  // Editing ends when the box becomes read-only; interaction is updated in both directions.
  if (readOnly)
    setEditing(false);
  updateInteraction();
}
