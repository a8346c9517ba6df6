#pragma once

#include <QGraphicsObject>
#include <QPointer>
#include <memory>

class LineField;
class NoteBook;
class QGraphicsProxyWidget;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QGraphicsTextItem;
class QNButton;
class QNSwitch;
class QLineEdit;
class QVariantAnimation;
class WebDavClient;

// The notebook's settings panel (315 by 220) over the whole scene, on a
// black backdrop at 0.3: the title in an editable field and the page count
// at the moment it opens. While cloud sync is on, a "SYNC" switch below shows
// whether the notebook is mirrored (the panel grows by a row). "DONE" renames
// the notebook to the field's text (an empty title too), saves the catalogue
// and has the sync manager take up or give up the notebook as the switch says;
// "CANCEL" keeps the old name and the old sync choice. When the switch is on
// and the WebDAV drive is not signed in (no address, or no password kept),
// DONE first grows the panel by the sign-in rows (address, user, password)
// and becomes "SIGN IN": the account is tried against the server and kept
// only when it lets it in; a refusal shows a notice and keeps the panel up.
// The panel pops in, fades out, and then reports doneWithBook or
// cancelSetBook and deletes itself. Main thread.
class SetupController : public QGraphicsObject {
  Q_OBJECT
public:
  static constexpr QSizeF kSize{315, 220};
  static constexpr int kPopMs = 500;
  static constexpr int kFadeMs = 300;

  explicit SetupController(QGraphicsItem *parent = nullptr);
  ~SetupController() override;

  void setNoteBook(const std::shared_ptr<NoteBook> &book);
  std::shared_ptr<NoteBook> noteBook() const { return m_book; }
  bool canceled() const { return m_canceled; }

  // Lays the backdrop over scene and pops the panel in, centred.
  void popView(QGraphicsScene *scene);
  void dismiss(bool animated);

  QGraphicsTextItem *titleField() const { return m_titleField; }
  QString pageCountText() const;
  QNButton *doneButton() const { return m_done; }
  QNButton *cancelButton() const { return m_cancel; }
  // Null while cloud sync is off.
  QNSwitch *syncSwitch() const { return m_syncSwitch; }
  QGraphicsRectItem *backdrop() const { return m_backdrop; }
  // The sign-in rows; null until shown.
  LineField *addressField() const { return m_address; }
  LineField *userField() const { return m_user; }
  QGraphicsProxyWidget *passwordField() const { return m_password; }

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
  void doneWithBook(SetupController *panel, const std::shared_ptr<NoteBook> &book);
  void cancelSetBook(SetupController *panel, const std::shared_ptr<NoteBook> &book);

private:
  void done();
  void finishDone();
  void applySyncChoice();
  // The drive DONE must sign in to first, or null.
  WebDavClient *driveToSignIn() const;
  void showSignIn(WebDavClient *drive);
  void signIn(WebDavClient *drive);
  void cancel();
  void viewDidDismiss();

  std::shared_ptr<NoteBook> m_book;
  bool m_canceled = true;
  bool m_dismissing = false;
  QGraphicsRectItem *m_backdrop = nullptr;
  QGraphicsSimpleTextItem *m_pageCount;
  QGraphicsTextItem *m_titleField;
  QNButton *m_done;
  QNButton *m_cancel;
  QNSwitch *m_syncSwitch = nullptr;
  LineField *m_address = nullptr;
  LineField *m_user = nullptr;
  QGraphicsProxyWidget *m_password = nullptr;
  QLineEdit *m_passwordEdit = nullptr;
  bool m_signingIn = false;
  QSizeF m_size = kSize;
  QPointer<QVariantAnimation> m_animation;
};
