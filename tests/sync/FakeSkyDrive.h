#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <QVariantList>
#include <functional>

class QTcpSocket;

// A SkyDrive REST server of our own on 127.0.0.1, holding its drive in
// memory: GET <id>/files, POST <id> (a folder; one of the same name is given
// back), PUT <id>/files/<name>, GET <id>/content, DELETE <id>; file entries
// carry their "size". Keeps connections alive as a real server does.
//
// Its sign-in, as Live's OAuth 2.0 code flow: the authorisation page links
// (ids "allow", "deny", "nocode") back to the redirect_uri it is given, with a
// code, with an error, and with neither; a form POST of that code (with
// grant_type "authorization_code") to the token address answers a token.
// Once a token is issued, drive requests must carry it as a bearer token.
class FakeSkyDrive : public QObject {
  Q_OBJECT
public:
  struct Item {
    QString name;
    QString type; // "folder", "album", "photo", "file"
    QString parent;
    QByteArray data;
    QDateTime updated;
  };

  FakeSkyDrive();
  QUrl address() const;
  QUrl authorizeAddress() const;
  QUrl tokenAddress() const;
  // The token issued for the code, empty until then.
  QString issuedToken() const { return token; }
  // Drive requests must carry this token from now on (as after a sign-in elsewhere).
  void requireToken(const QString &required) { token = required; }
  // Adds an item under parent ("me/skydrive" at the top); returns its identifier.
  QString add(const QString &parent, const QString &name, const QString &type,
              const QByteArray &data = {});
  // The identifier of the item at a slash-separated path of names, empty when none.
  QString idAtPath(const QString &path) const;
  // path -> bytes of every file below the folder at path, paths relative to it.
  QMap<QString, QByteArray> filesBelow(const QString &path) const;
  // Answers listings of folderId with these entries instead (crafted answers).
  void craftListing(const QString &folderId, const QVariantList &entries);
  // Every request line received, "METHOD target".
  const QStringList &log() const { return requests; }

private:
  void serve(QTcpSocket *socket);
  void answer(QTcpSocket *socket, const QByteArray &method, const QString &target,
              const QByteArray &body, const QByteArray &authorization);
  bool answerSignIn(QTcpSocket *socket, const QString &target, const QByteArray &body);
  QVariantMap entry(const QString &id) const;
  void removeTree(const QString &id);

  QTcpServer server;
  QMap<QString, Item> items;
  QMap<QString, QVariantList> crafted;
  QStringList requests;
  int nextId = 1;
  QString token;
};
