#pragma once

#include <QString>

// The texts a share carries: the localised recommendations of the app with
// the app's links.
namespace ShareText {
QString storeLink();
QString shortLink();
// "Long Share Text" and the short link: posts from the share menu.
QString longPost();
// "Short Share Text" and the short link: a photo's or a clipping's post.
QString shortPost();
// "Long Share Text" and the store link as HTML: the mail's body.
QString mailBody();
} // namespace ShareText
