/*
 * Drives the new-notebook screen, which also edits an existing notebook. The user picks a template
 * from a shelf list on the left, adjusts its cover and background in a pager, and types a title;
 * Done writes these into the notebook and adds it to the NoteBookManager catalogue. The chosen
 * template is an owned copy in m_selectedTemplate, which the pager's pages change in place, and
 * the list highlights it through m_selectedRow. The screen starts on a fresh notebook with a new
 * identifier. setNoteBook and setSelectedTemplate may replace either before the screen appears,
 * and viewWillAppear picks the first template only if none was set. Done and PDF import both go
 * back with the notebook under newNoteBook.
 */
#include "NewBookController.h"

#include "CoverPreviewView.h"
#include "QNBookShelfView.h"
#include "QNPagingView.h"
#include "ShelfArtwork.h"
#include "TemplateBackgroundSelectView.h"
#include "TemplateCell.h"

#include "common/Localization.h"
#include "common/NotificationCenter.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "common/UsageAnalytics.h"
#include "pdf/PdfImport.h"
#include "shell/QNNavigationController.h"
#include "shell/QNNavigationItem.h"
#include "shell/QNPageTransition.h"
#include "store/BookTemplate.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "store/TemplateManager.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <QTextDocument>

namespace {
// When set through setPdfChooser, it answers in place of the file dialog. It is global, so it
// holds for every instance.
std::function<QString()> g_pdfChooser;

// An empty result means no file was chosen.
QString choosePdf() {
  if (g_pdfChooser)
    return g_pdfChooser();
  return QFileDialog::getOpenFileName(nullptr, localizedString(QStringLiteral("Import PDF")),
                                      QDir::homePath(), QStringLiteral("PDF (*.pdf)"));
}

// Name under which the page view is logged to UsageAnalytics while the screen is shown.
const QString kPageName = QStringLiteral("新建笔记本");
// Reuse identifiers: template cells in the list, then the pager's two kinds of page, the cover
// preview and the background picker.
const QString kCellIdentifier = QStringLiteral("templateCellIdentifier");
const QString kCoverIdentifier = QStringLiteral("coverIdentifier");
const QString kBackIdentifier = QStringLiteral("backIdentifier");
// Dark brown for the title text, the captions and the labels.
const QColor kInk(56, 37, 32);

TemplateManager &templates() {
  return TemplateManager::sharedTemplateManager();
}

// Sets the size in pixels, not points.
QFont systemFont(int points) {
  QFont font;
  font.setPixelSize(points);
  return font;
}

// The title field: one line of plain text; a return ends the editing.
class TitleField : public QGraphicsTextItem {
public:
  // Editable by keyboard and mouse. The 2-unit document margin keeps the text inside the white
  // frame that paint draws at (412, 652).
  explicit TitleField(QGraphicsItem *parent) : QGraphicsTextItem(parent) {
    setTextInteractionFlags(Qt::TextEditorInteraction);
    setFont(systemFont(20));
    setDefaultTextColor(kInk);
    document()->setDocumentMargin(2);
  }

protected:
  // Return and Enter end the editing by dropping focus instead of inserting a line. Pasted breaks
  // are handled in textDidChange.
  void keyPressEvent(QKeyEvent *event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      clearFocus();
      return;
    }
    QGraphicsTextItem::keyPressEvent(event);
  }
};
} // namespace

// Starts on a fresh notebook with a new identifier from the catalogue; nothing is added to the
// catalogue until Done. Every part is a child of m_content, so all of them move together when the
// keyboard shows. Both plate buttons share one 175×45 look, with a darker pressed plate.
NewBookController::NewBookController(QGraphicsItem *parent)
    : BaseViewController(parent),
      m_noteBook(std::make_shared<NoteBook>(
          NoteBookManager::sharedNoteBookManager().newNoteBookIdentifier())),
      m_content(new QGraphicsWidget(this)), m_templateList(new QNBookShelfView(m_content)),
      m_pager(new QNPagingView(m_content)), m_titleField(new TitleField(m_content)),
      m_doneButton(new QNButton(
          ShelfArtwork::plate(QSizeF(175, 45), QColor(122, 84, 52), QColor(90, 60, 34), 10),
          ShelfArtwork::plate(QSizeF(175, 45), QColor(92, 60, 34), QColor(70, 44, 24), 10),
          m_content)),
      m_importButton(new QNButton(
          ShelfArtwork::plate(QSizeF(175, 45), QColor(122, 84, 52), QColor(90, 60, 34), 10),
          ShelfArtwork::plate(QSizeF(175, 45), QColor(92, 60, 34), QColor(70, 44, 24), 10),
          m_content)) {
  setTitle(localizedString(QStringLiteral("NEW NOTEBOOK")));
  setFlag(ItemClipsChildrenToShape);
  // m_content only groups the parts and draws nothing. paint draws the frames beneath them,
  // shifted by its position.
  m_content->setFlag(ItemHasNoContents);
  m_templateList->setGeometry(50, 100, 222, 700);
  m_templateList->setDataSource(this);
  m_templateList->setShelfDelegate(this);
  m_pager->setGeometry(325, 210, 314, 410);
  m_pager->setDataSource(this);
  // Inside the white input frame, just right of the TITLE caption that paint draws.
  m_titleField->setPos(417, 655);
  m_titleField->setTextWidth(175);
  m_titleField->setZValue(1);
  // Every change, including one made by setTitleText, passes through textDidChange.
  connect(m_titleField->document(), &QTextDocument::contentsChanged, this,
          &NewBookController::textDidChange);
  m_doneButton->setPos(362, 715);
  m_doneButton->setTitle(localizedString(QStringLiteral("DONE")));
  connect(m_doneButton, &QNButton::clicked, this, &NewBookController::done);
  m_importButton->setPos(362, 775);
  m_importButton->setTitle(localizedString(QStringLiteral("Import PDF")));
  connect(m_importButton, &QNButton::clicked, this, &NewBookController::importPdf);

  auto *backButton = new QNButton(ShelfArtwork::icon(QStringLiteral("back_btn")),
                                  ShelfArtwork::icon(QStringLiteral("back_btns")));
  connect(backButton, &QNButton::clicked, this, &NewBookController::back);
  qnNavigationItem()->setLeftBarItems({backButton});
  // Raising the content while the on-screen keyboard shows keeps the title field above the
  // keyboard.
  connect(QGuiApplication::inputMethod(), &QInputMethod::visibleChanged, this,
          &NewBookController::keyboardVisibilityChanged);
}

// The list and pager may call their data source while they are destroyed, so both are cut off
// first.
NewBookController::~NewBookController() {
  m_templateList->setDataSource(nullptr);
  m_pager->setDataSource(nullptr);
}

void NewBookController::setNoteBook(const std::shared_ptr<NoteBook> &book) {
  // A null notebook leaves the fresh one in place.
  if (!book)
    return;
  m_noteBook = book;
  // A notebook without a name shows an empty field.
  setTitleText(book->hasName() ? book->name() : QString());
}

void NewBookController::setSelectedTemplate(std::unique_ptr<BookTemplate> chosen) {
  // The chosen template again (a second tap on its row) keeps the background and
  // cover picked on it, which the pager still shows.
  if (!chosen || (m_selectedTemplate && m_selectedTemplate->templateName == chosen->templateName))
    return;
  // The row is found by template name in the manager's list. With no match it stays -1, and no row
  // is highlighted.
  m_selectedTemplate = std::move(chosen);
  int row = -1;
  for (int i = 0; i < templates().templateCount() && row < 0; ++i) {
    if (templates().templateAtIndex(i)->templateName == m_selectedTemplate->templateName)
      row = i;
  }
  highlightRow(row);
  // The pager rebuilds its pages from the new template's cover and background.
  m_pager->reloadPages();
}

QString NewBookController::titleText() const {
  return m_titleField->toPlainText();
}

void NewBookController::setTitleText(const QString &text) {
  m_titleField->setPlainText(text);
}

void NewBookController::textDidChange() {
  // One line only: a pasted line break becomes a space.
  const QString text = titleText();
  // Replacing the text fires contentsChanged again. The second pass finds no breaks and posts, so
  // only one notification goes out per change.
  if (text.contains(QLatin1Char('\n')) || text.contains(QChar::ParagraphSeparator)) {
    QString single = text;
    single.replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    setTitleText(single);
    return;
  }
  // The title goes out under the title key to whoever listens for it.
  NotificationCenter::defaultCenter().postNotification(QStringLiteral("bookCoverTitleUpdateNotifi"),
                                                       this, {{QStringLiteral("title"), text}});
}

void NewBookController::keyboardVisibilityChanged() {
  // Everything moves up 150 while the keyboard shows. paint follows through m_content's position.
  m_content->setPos(0, QGuiApplication::inputMethod()->isVisible() ? -150 : 0);
}

void NewBookController::viewWillAppear(bool animated) {
  // A template set before the screen appeared is kept, as editBook sets the notebook's own.
  // Otherwise the list scrolls to the top and the first template is chosen.
  if (!m_selectedTemplate && templates().templateCount() > 0) {
    m_templateList->setContentOffset(0);
    setSelectedTemplate(templates().templateAtIndex(0));
  }
  UsageAnalytics::shared().beginLogPageView(kPageName);
  BaseViewController::viewWillAppear(animated);
}

void NewBookController::viewWillDisappear(bool animated) {
  UsageAnalytics::shared().endLogPageView(kPageName);
  BaseViewController::viewWillDisappear(animated);
}

void NewBookController::back() {
  // Goes back with no argument, so the shelf only refreshes the cover of its editing notebook.
  if (QNNavigationController *navigation = qnNavigationController())
    navigation->pageBack(nullptr, QVariant(), QNTransitionType::Push, QNTransitionSubtype::FromTop,
                         true);
}

void NewBookController::setPdfChooser(std::function<QString()> chooser) {
  g_pdfChooser = std::move(chooser);
}

void NewBookController::importPdf() {
  // A cancelled choice returns an empty path and does nothing.
  const QString path = choosePdf();
  if (path.isEmpty())
    return;
  QString error;
  // On failure importFile fills error, which is shown in an alert, and the screen stays open.
  const std::shared_ptr<NoteBook> book = PdfImport::importFile(path, &error);
  if (!book) {
    QNAlertView::alertWithTitle(localizedString(QStringLiteral("Import PDF")), error,
                                QNAlertTypeNotice);
    return;
  }
  // The imported notebook returns under newNoteBook, the same way Done returns one.
  if (QNNavigationController *navigation = qnNavigationController())
    navigation->pageBack(nullptr,
                         QVariantMap{{QStringLiteral("newNoteBook"), QVariant::fromValue(book)}},
                         QNTransitionType::Push, QNTransitionSubtype::FromTop, true);
}

void NewBookController::done() {
  // Done with no template chosen uses the default one.
  if (!m_selectedTemplate)
    m_selectedTemplate = TemplateManager::defaultTemplate();
  // The name is trimmed. Category and tag are cleared.
  m_noteBook->setName(titleText().trimmed());
  m_noteBook->setCategory(QString());
  m_noteBook->setTag(QString());
  // The background chosen on the pager becomes the notebook's background.
  m_noteBook->setBackground(m_selectedTemplate->templateFileName);
  m_noteBook->setTemplateName(m_selectedTemplate->templateName);
  NoteBookManager &catalogue = NoteBookManager::sharedNoteBookManager();
  // If the catalogue refuses the notebook, an alert shows and the screen stays, so Done can be
  // tried again.
  if (!catalogue.addNoteBook(m_noteBook)) {
    QNAlertView::alertWithTitle(localizedString(QStringLiteral("TIP")),
                                localizedString(QStringLiteral("Notebook Not Saved")),
                                QNAlertTypeNotice);
    return;
  }
  // The cover is written only after the catalogue took the notebook. It comes from the template's
  // current cover, which the preview may have changed.
  m_noteBook->setBookCover(m_selectedTemplate->bookCover());
  if (QNNavigationController *navigation = qnNavigationController())
    navigation->pageBack(
        nullptr, QVariantMap{{QStringLiteral("newNoteBook"), QVariant::fromValue(m_noteBook)}},
        QNTransitionType::Push, QNTransitionSubtype::FromTop, true);
}

void NewBookController::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  const QRectF bounds = rect();
  painter->fillRect(bounds, ShelfArtwork::backdrop());
  const QPixmap logo = ShelfArtwork::icon(QStringLiteral("logo_dark"));
  painter->setOpacity(0.35);
  // Centred at 35% opacity near the bottom. Dividing by devicePixelRatio turns the pixel width
  // into drawing units.
  painter->drawPixmap(QPointF(bounds.center().x() - logo.width() / logo.devicePixelRatio() / 2,
                              bounds.bottom() - 110),
                      logo);
  painter->setOpacity(1);
  // From here on, drawing follows m_content, so the frames rise with the parts when the keyboard
  // shows.
  painter->translate(m_content->pos());
  // The header band with the list's caption.
  painter->fillRect(QRectF(0, 0, bounds.width(), 80), QColor(255, 255, 255, 90));
  painter->fillRect(QRectF(0, 80, bounds.width(), 1), QColor(120, 96, 72, 80));
  painter->setPen(kInk);
  painter->setFont(systemFont(20));
  painter->drawText(QRectF(0, 25, 110 + 40, 32), Qt::AlignRight | Qt::AlignVCenter,
                    localizedString(QStringLiteral("Template")));
  // The pager's frame, the title caption and the input frame.
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(QPen(QColor(120, 96, 72, 90), 1));
  painter->setBrush(QColor(255, 255, 255, 110));
  // The pager's frame reaches 12 units past its sides and top, but only 4 below.
  painter->drawRoundedRect(m_pager->geometry().adjusted(-12, -12, 12, 4), 14, 14);
  painter->setPen(kInk);
  painter->drawText(QRectF(340, 655, 60, 30), Qt::AlignRight | Qt::AlignVCenter,
                    localizedString(QStringLiteral("TITLE")));
  painter->setPen(QPen(QColor(150, 120, 90), 1));
  painter->setBrush(Qt::white);
  // The white frame behind the title field.
  painter->drawRoundedRect(QRectF(412, 652, 180, 36), 6, 6);
}

// The template list.

int NewBookController::numberOfBookInShelf(QNBookShelfView *) {
  // The list shows every template the manager holds, one to a row.
  return templates().templateCount();
}

std::optional<QSizeF> NewBookController::shelfViewCoverViewSizeInRow(QNBookShelfView *, int) {
  // Each template is one row, 222×64, as wide as the list.
  return QSizeF(222, 64);
}

QNBookCoverView *NewBookController::shelfViewCoverForBookAtIndex(QNBookShelfView *shelf,
                                                                 int index) {
  auto *cell =
      static_cast<TemplateCell *>(shelf->dequeueReusableCoverWithIdentifier(kCellIdentifier));
  if (!cell) {
    cell = new TemplateCell;
    cell->setIdentifier(kCellIdentifier);
  }
  // A null template gives empty images.
  const std::unique_ptr<BookTemplate> shown = templates().templateAtIndex(index);
  cell->setBgImage(shown ? shown->cellBg() : QImage());
  cell->setHighLightedBgImage(shown ? shown->selectedCellBg() : QImage());
  // The highlight follows m_selectedRow, so a recycled cell does not keep an old highlight.
  cell->setHighlighted(index == m_selectedRow);
  return cell;
}

void NewBookController::shelfViewDidSelectBook(QNBookShelfView *, int index) {
  // A second tap on the selected row keeps its edits, since setSelectedTemplate returns on the
  // same name.
  setSelectedTemplate(templates().templateAtIndex(index));
}

void NewBookController::highlightRow(int row) {
  m_selectedRow = row;
  // Only the cells on show are updated. Cells made later read m_selectedRow when they are filled.
  for (QNBookCoverView *cover : m_templateList->covers())
    static_cast<TemplateCell *>(cover)->setHighlighted(cover->index() == row);
}

// The pager: the cover preview, then the backgrounds.

QGraphicsWidget *NewBookController::PagingViewViewAtIndex(QNPagingView *pager, int index,
                                                          QString *identifier) {
  // Page 0 is the cover preview; any other index is a background picker.
  if (index == 0) {
    *identifier = kCoverIdentifier;
    auto *preview =
        static_cast<CoverPreviewView *>(pager->dequeueReusablePageWithIdentifier(kCoverIdentifier));
    if (!preview)
      preview = new CoverPreviewView;
    // The action is cleared before setCover, so filling a recycled preview cannot call the action
    // it carried before.
    preview->coverUpdateAction = nullptr;
    preview->setCover(m_selectedTemplate ? m_selectedTemplate->bookCover() : QImage());
    preview->setTitle(titleText());
    // From now on, a cover changed in the preview is stored on the chosen template, and Done gives
    // that cover to the notebook.
    preview->coverUpdateAction = [this, preview] {
      if (m_selectedTemplate)
        m_selectedTemplate->setBookCover(preview->cover());
    };
    return preview;
  }
  *identifier = kBackIdentifier;
  auto *picker = static_cast<TemplateBackgroundSelectView *>(
      pager->dequeueReusablePageWithIdentifier(kBackIdentifier));
  if (!picker)
    picker = new TemplateBackgroundSelectView;
  picker->setDelegate(this);
  // Sized to the pager minus the dots strip, so the picker leaves the page dots uncovered.
  picker->resize(pager->size().width(), pager->size().height() - QNPagingView::kDotsHeight);
  // Marks the template's current background as selected.
  if (m_selectedTemplate)
    picker->setSelectedBackground(m_selectedTemplate->defaultFile);
  return picker;
}

void NewBookController::selectViewDidSelectBackground(TemplateBackgroundSelectView *,
                                                      const QString &name) {
  if (!m_selectedTemplate)
    return;
  // Both fields take the name. templateFileName is what Done stores as the background, and
  // defaultFile is what a rebuilt picker shows as selected.
  m_selectedTemplate->templateFileName = name;
  m_selectedTemplate->defaultFile = name;
}
