/*
 * Builds the notebook settings panel from child graphics items at fixed offsets, fills it from a
 * NoteBook in setNoteBook, and runs it as a scene-modal popup. popView adds the backdrop and pops
 * the panel in. DONE and CANCEL go through dismiss, and viewDidDismiss reports the outcome and
 * schedules deletion. DONE may first add the sign-in rows once in showSignIn; later presses call
 * signIn, whose asynchronous outcome either finishes DONE or shows a notice. m_dismissing and
 * m_signingIn make repeated presses do nothing while an outcome is pending.
 */
#include "SetupController.h"

#include "common/ImageHelpers.h"
#include "common/Localization.h"
#include "common/QNAlertView.h"
#include "common/QNButton.h"
#include "common/QNSwitch.h"
#include "excerpt/LineField.h"
#include "store/NoteBook.h"
#include "store/NoteBookManager.h"
#include "sync/QuillSyncManager.h"
#include "sync/SyncDefaults.h"
#include "sync/WebDavClient.h"
#include "sync/WebDavSignIn.h"

#include <QFont>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariantAnimation>
#include <algorithm>

namespace {
const QColor kGrey = QColor::fromRgbF(0.4, 0.4, 0.4);
constexpr qreal kSide = 35;
constexpr qreal kCap = 5;
constexpr qreal kBackdropZ = 900;
constexpr qreal kRow = 45;

// Centres the text vertically in frame; only AlignHCenter is tested, and any other alignment puts
// the text at the frame's left edge.
QGraphicsSimpleTextItem *label(const QString &text, const QRectF &frame, Qt::Alignment align,
                               QGraphicsItem *parent) {
  auto *item = new QGraphicsSimpleTextItem(text, parent);
  QFont font;
  font.setPixelSize(20);
  item->setFont(font);
  item->setBrush(kGrey);
  const QRectF shown = item->boundingRect();
  const qreal x = align & Qt::AlignHCenter ? frame.center().x() - shown.width() / 2 : frame.left();
  item->setPos(x, frame.center().y() - shown.height() / 2);
  return item;
}

// A switch picture: the word on the side the knob leaves free.
QPixmap switchWord(const QString &key, bool onRight) {
  constexpr QSizeF kSwitch(60, 27);
  QPixmap picture = transparentPixmap(kSwitch);
  QPainter painter(&picture);
  QFont font;
  font.setPixelSize(11);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(kGrey);
  const QRectF free = onRight ? QRectF(27, 0, 29, 27) : QRectF(4, 0, 29, 27);
  painter.drawText(free, Qt::AlignCenter, localizedString(key));
  return picture;
}

// Draws the picture as a 3 by 3 grid cut kCap points from each edge: corners keep their size,
// edges stretch along one axis and the middle along both. Source rectangles are in points times
// the device pixel ratio.
void drawStretched(QPainter *painter, const QImage &picture, const QRectF &target) {
  if (picture.isNull())
    return;
  // Stretch the middle; keep the caps.
  const qreal r = picture.devicePixelRatio();
  const QSizeF size = picture.size() / r;
  const qreal c = kCap;
  // For a 20 by 20 point picture drawn into a 315 by 220 target at the origin, source columns 0,
  // 5, 15, 20 map to 0, 5, 310, 315, so the middle 10 points stretch to 305.
  const qreal xs[] = {0, c, size.width() - c, size.width()};
  const qreal ys[] = {0, c, size.height() - c, size.height()};
  const qreal xt[] = {target.left(), target.left() + c, target.right() - c, target.right()};
  const qreal yt[] = {target.top(), target.top() + c, target.bottom() - c, target.bottom()};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const QRectF from(xs[i] * r, ys[j] * r, (xs[i + 1] - xs[i]) * r, (ys[j + 1] - ys[j]) * r);
      const QRectF to(xt[i], yt[j], xt[i + 1] - xt[i], yt[j + 1] - yt[j]);
      painter->drawImage(to, picture, from);
    }
  }
}
} // namespace

// Rows start below the title and the divider, whose height comes from the artwork (2 if it is
// missing). The buttons go two rows lower, or three when the sync row is added.
SetupController::SetupController(QGraphicsItem *parent) : QGraphicsObject(parent) {
  const qreal width = kSize.width();
  label(localizedString(QStringLiteral("SETTINGS")), QRectF(kSide, 10, width - 2 * kSide, 30),
        Qt::AlignHCenter, this);
  const QImage line = artworkImage(QStringLiteral("popover_line"));
  const qreal lineTop = 30 + 20;
  const qreal lineHeight = line.isNull() ? 2 : line.height() / line.devicePixelRatio();
  const qreal top = lineTop + lineHeight + 15;
  label(localizedString(QStringLiteral("TITLE")), QRectF(kSide, top, 50, 30), Qt::AlignLeft, this);
  m_titleField = new QGraphicsTextItem(this);
  QFont font;
  font.setPixelSize(18);
  m_titleField->setFont(font);
  m_titleField->setTextInteractionFlags(Qt::TextEditorInteraction);
  m_titleField->setTextWidth(175);
  m_titleField->setPos(85, top + 1);
  m_titleField->setData(0, 200);
  // A title is one line of text: pasted line breaks and control characters (NUL among them) go,
  // so the catalogue stores it as it shows.
  QTextDocument *text = m_titleField->document();
  // Runs on every edit, including the setPlainText below; that second run finds no control
  // characters and returns, so it does not loop.
  connect(text, &QTextDocument::contentsChanged, this, [this, text] {
    const auto control = [](QChar c) { return c.category() == QChar::Other_Control; };
    const QString title = text->toPlainText();
    if (std::none_of(title.cbegin(), title.cend(), control))
      return;
    QTextCursor cursor = m_titleField->textCursor();
    const qsizetype before = std::min<qsizetype>(cursor.position(), title.size());
    // Pasting "ab", a line break and "cd" leaves the cursor at 5 with one control character before
    // it, so it goes back to 4, right after "abcd".
    const int at = int(before - std::count_if(title.cbegin(), title.cbegin() + before, control));
    QString line = title;
    line.removeIf(control);
    text->setPlainText(line);
    // The cursor is rebuilt on the replaced document and clamped to the new length.
    cursor = QTextCursor(text);
    cursor.setPosition(std::clamp(at, 0, int(line.size())));
    m_titleField->setTextCursor(cursor);
  });
  const auto *caption = label(localizedString(QStringLiteral("PAGE COUNT")),
                              QRectF(kSide, top + 45, 60, 30), Qt::AlignLeft, this);
  // A caption wider than its 60 points pushes the count along rather than under it.
  const qreal countLeft = std::max(95.0, caption->x() + caption->boundingRect().width() + 8);
  m_pageCount =
      label(QStringLiteral(" "), QRectF(countLeft, top + 45, 88, 30), Qt::AlignLeft, this);
  qreal buttonsTop = top + 2 * kRow;
  // The sync row exists only if a sync manager exists at construction; otherwise m_syncSwitch
  // stays null, and every later sync step checks it.
  if (QuillSyncManager::sharedQuillSyncManager()) {
    label(localizedString(QStringLiteral("SYNC")), QRectF(kSide, buttonsTop, 60, 30), Qt::AlignLeft,
          this);
    m_syncSwitch = new QNSwitch(
        QRectF(0, 0, 60, 27), QPixmap::fromImage(artworkImage(QStringLiteral("switch_bg"))),
        switchWord(QStringLiteral("OFF"), true), switchWord(QStringLiteral("ON"), false), this);
    m_syncSwitch->setPos(countLeft, buttonsTop + 1.5);
    buttonsTop += kRow;
    // The panel grows by one row; kSize stays the base size.
    m_size.rheight() += kRow;
  }
  const auto makeButton = [this](const QString &key) {
    auto *button =
        new QNButton(QPixmap::fromImage(artworkImage(QStringLiteral("setup_btn"))),
                     QPixmap::fromImage(artworkImage(QStringLiteral("setup_btn_s"))), this);
    button->setTitle(localizedString(key));
    return button;
  };
  m_done = makeButton(QStringLiteral("DONE"));
  m_done->setPos(kSide, buttonsTop);
  m_cancel = makeButton(QStringLiteral("CANCEL"));
  // 55 points beyond DONE's width, that is 20 points after DONE's right edge, since DONE starts at
  // 35.
  m_cancel->setPos(m_done->size().width() + 55, buttonsTop);
  connect(m_done, &QNButton::clicked, this, &SetupController::done);
  connect(m_cancel, &QNButton::clicked, this, &SetupController::cancel);
}

SetupController::~SetupController() = default;

void SetupController::setNoteBook(const std::shared_ptr<NoteBook> &book) {
  m_book = book;
  // A null book shows an empty title, 0 pages and the switch off.
  m_titleField->setPlainText(book ? book->name() : QString());
  // Every %i in the localized string becomes the count, read only here.
  m_pageCount->setText(
      localizedString(QStringLiteral("%iPAGES"))
          .replace(QLatin1String("%i"), QString::number(book ? book->pageCount() : 0)));
  if (m_syncSwitch)
    m_syncSwitch->setState(
        book && QuillSyncManager::sharedQuillSyncManager()->isMangagedBook(book->identifier()));
}

QString SetupController::pageCountText() const {
  return m_pageCount->text();
}

QRectF SetupController::boundingRect() const {
  return QRectF(QPointF(), m_size);
}

void SetupController::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  drawStretched(painter, artworkImage(QStringLiteral("btn_bg_s")), boundingRect());
  const QImage line = artworkImage(QStringLiteral("popover_line"));
  const qreal lineHeight = line.isNull() ? 2 : line.height() / line.devicePixelRatio();
  painter->drawImage(QRectF(kSide, 50, kSize.width() - 2 * kSide, lineHeight), line);
  // The field's bezel.
  const QRectF field(85, m_titleField->y() - 1, 175, 30);
  painter->setPen(QColor(170, 170, 170));
  painter->setBrush(Qt::white);
  painter->drawRect(field);
}

void SetupController::popView(QGraphicsScene *scene) {
  if (!scene)
    return;
  const QRectF root = scene->sceneRect();
  // Spans the scene rect as it is when the panel opens; at position zero its coordinates are scene
  // coordinates.
  m_backdrop = new QGraphicsRectItem(root);
  m_backdrop->setBrush(QColor(0, 0, 0, int(0.3 * 255)));
  m_backdrop->setPen(Qt::NoPen);
  m_backdrop->setData(0, 204);
  m_backdrop->setZValue(kBackdropZ);
  // Nothing under the backdrop takes a touch while the panel is up.
  m_backdrop->setFlag(QGraphicsItem::ItemIsPanel);
  m_backdrop->setPanelModality(QGraphicsItem::SceneModal);
  scene->addItem(m_backdrop);
  // On the backdrop: it fades with it, and goes with the scene if that goes first.
  setParentItem(m_backdrop);
  // For a 315 by 220 panel in a 1024 by 768 scene rect at the origin, the top-left is (354.5,
  // 274).
  setPos(root.center() - QPointF(m_size.width() / 2, m_size.height() / 2));
  setTransformOriginPoint(boundingRect().center());
  // Scaled about its centre, so the pop grows from the middle.
  setScale(0.001);
  scene->setActivePanel(m_backdrop);
  auto *pop = new QVariantAnimation(this);
  pop->setDuration(kPopMs);
  pop->setStartValue(0.001);
  // Over the 500 ms it overshoots to 1.1 at 40 percent and dips to 0.9 at 70 percent before
  // settling at 1.
  pop->setKeyValueAt(0.4, 1.1);
  pop->setKeyValueAt(0.7, 0.9);
  pop->setEndValue(1.0);
  connect(pop, &QVariantAnimation::valueChanged, this,
          [this](const QVariant &value) { setScale(value.toReal()); });
  // Held in a QPointer so dismiss can stop a pop still running; DeleteWhenStopped clears it.
  m_animation = pop;
  pop->start(QAbstractAnimation::DeleteWhenStopped);
}

void SetupController::done() {
  // Presses during a dismissal or a pending sign-in do nothing.
  if (m_dismissing || m_signingIn)
    return;
  // The first press with a signed-out drive shows the sign-in rows; once m_address exists, presses
  // try the account.
  if (WebDavClient *drive = driveToSignIn()) {
    if (m_address)
      signIn(drive);
    else
      showSignIn(drive);
    return;
  }
  finishDone();
}

void SetupController::finishDone() {
  // Without a book, DONE only dismisses.
  if (m_book) {
    m_book->setName(m_titleField->toPlainText());
    NoteBookManager::sharedNoteBookManager().doSave();
    applySyncChoice();
  }
  // m_canceled starts true, so any dismissal that does not pass through here reports
  // cancelSetBook.
  m_canceled = false;
  dismiss(true);
}

WebDavClient *SetupController::driveToSignIn() const {
  // Only a switch that is on needs a signed-in drive; a cloud client that is not WebDAV, or one
  // already signed in, needs none.
  if (!m_book || !m_syncSwitch || !m_syncSwitch->state())
    return nullptr;
  auto *drive =
      qobject_cast<WebDavClient *>(QuillSyncManager::sharedQuillSyncManager()->cloudClient());
  return drive && !drive->isSignedIn() ? drive : nullptr;
}

void SetupController::showSignIn(WebDavClient *drive) {
  const SyncDefaults defaults = SyncDefaults::read();
  const qreal width = kSize.width() - 2 * kSide;
  // The rows take the buttons' old place, and the buttons move down three rows.
  qreal top = m_done->y();
  m_address = new LineField(width, localizedString(QStringLiteral("SYNC ADDRESS")), this);
  m_address->setPos(kSide, top);
  m_address->setText(drive->baseAddress().isEmpty() ? defaults.address.toString()
                                                    : drive->baseAddress().toString());
  top += kRow;
  m_user = new LineField(width, localizedString(QStringLiteral("SYNC USER")), this);
  m_user->setPos(kSide, top);
  m_user->setText(defaults.user);
  top += kRow;
  // A real line edit: it hides what is typed and keeps it off the clipboard.
  m_passwordEdit = new QLineEdit;
  m_passwordEdit->setEchoMode(QLineEdit::Password);
  m_passwordEdit->setPlaceholderText(localizedString(QStringLiteral("SYNC PASSWORD")));
  // Given the height of the LineField rows above it.
  m_passwordEdit->setFixedSize(int(width), int(m_user->boundingRect().height()));
  m_passwordEdit->setStyleSheet(QStringLiteral(
      "QLineEdit { background: white; color: rgb(30, 30, 30); border: 1px solid rgb(190, 190, "
      "190); border-radius: 5px; padding: 0 6px; font-size: 16px; }"));
  m_password = new QGraphicsProxyWidget(this);
  m_password->setWidget(m_passwordEdit);
  m_password->setPos(kSide, top);
  top += kRow;
  // Return moves from the address to the user to the password, and on the password it presses
  // DONE.
  connect(m_address, &LineField::returnPressed, m_user, [this] { m_user->setFocus(); });
  connect(m_user, &LineField::returnPressed, m_password, [this] { m_password->setFocus(); });
  connect(m_passwordEdit, &QLineEdit::returnPressed, this, &SetupController::done);

  // Comes before m_size grows, since boundingRect reads it.
  prepareGeometryChange();
  m_size.rheight() += 3 * kRow;
  m_done->setY(top);
  m_cancel->setY(top);
  m_done->setTitle(localizedString(QStringLiteral("SYNC SIGN IN")));
  // Re-centred for the new height while in a scene.
  if (scene())
    setPos(scene()->sceneRect().center() - QPointF(m_size.width() / 2, m_size.height() / 2));
  setTransformOriginPoint(boundingRect().center());
  update();
}

void SetupController::signIn(WebDavClient *drive) {
  const QUrl address(m_address->text().trimmed());
  const auto refused = [](const QString &key) {
    QNAlertView::alertWithTitle(localizedString(QStringLiteral("TIP")), localizedString(key),
                                QNAlertTypeNotice);
  };
  // The trimmed address must parse and use http or https; otherwise the notice shows and nothing
  // is sent.
  if (!address.isValid() ||
      (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https"))) {
    refused(QStringLiteral("SYNC SIGN-IN REFUSED"));
    return;
  }
  // m_signingIn holds DONE off until the callback runs; the password goes untrimmed.
  m_signingIn = true;
  WebDavSignIn::signIn(drive, address, m_user->text().trimmed(), m_passwordEdit->text(), this,
                       [this, refused](WebDavSignIn::Outcome outcome) {
                         m_signingIn = false;
                         // Any outcome but SignedIn leaves the panel up, with one notice for a
                         // refusal and another for an account that could not be kept.
                         if (outcome == WebDavSignIn::Outcome::SignedIn)
                           finishDone();
                         else
                           refused(outcome == WebDavSignIn::Outcome::Refused
                                       ? QStringLiteral("SYNC SIGN-IN REFUSED")
                                       : QStringLiteral("SYNC ACCOUNT NOT KEPT"));
                       });
}

// Called only from finishDone, and only with a book.
void SetupController::applySyncChoice() {
  if (!m_syncSwitch)
    return;
  QuillSyncManager *sync = QuillSyncManager::sharedQuillSyncManager();
  if (m_syncSwitch->state())
    sync->addBook(m_book->identifier());
  else
    sync->removeBook(m_book->identifier());
}

void SetupController::cancel() {
  if (m_dismissing)
    return;
  m_canceled = true;
  dismiss(true);
}

void SetupController::dismiss(bool animated) {
  if (m_dismissing)
    return;
  m_dismissing = true;
  // A pop still running stops and the scale snaps to 1, so the fade starts from the full panel.
  if (m_animation)
    m_animation->stop();
  setScale(1);
  m_titleField->clearFocus();
  if (!animated) {
    // Without animation, the outcome is reported at once.
    viewDidDismiss();
    return;
  }
  auto *fade = new QVariantAnimation(this);
  fade->setDuration(kFadeMs);
  fade->setStartValue(1.0);
  fade->setEndValue(0.0);
  // Only the backdrop's opacity changes; the panel, its child, fades with it.
  connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
    if (m_backdrop)
      m_backdrop->setOpacity(value.toReal());
  });
  connect(fade, &QVariantAnimation::finished, this, &SetupController::viewDidDismiss);
  fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void SetupController::viewDidDismiss() {
  // Taken out of the scene and unparented before the backdrop is deleted, since deleting a parent
  // item deletes its children.
  setVisible(false);
  if (scene())
    scene()->removeItem(this);
  setParentItem(nullptr);
  delete m_backdrop;
  m_backdrop = nullptr;
  if (m_canceled)
    Q_EMIT cancelSetBook(this, m_book);
  else
    Q_EMIT doneWithBook(this, m_book);
  // Deferred, so the receivers of the signal above still hold a live panel while they run.
  deleteLater();
}
