#pragma once

#include <functional>

class QGraphicsScene;
class QNOAuthEngine;

// The sign-in of an OAuth engine: the request token behind the waiting alert
// "Requesting Tokens", the authorisation page in a SignInPanel over scene,
// then the access token behind "Requesting Access Token". done hears the
// outcome once, on the main thread; a request token that could not be had is
// shown as "Request Token Failed" first. The engine must outlive the sign-in.
namespace QNOAuthLogin {
void logIn(QGraphicsScene *scene, QNOAuthEngine *engine, std::function<void(bool loggedIn)> done);
}
