#pragma once

#include <QImage>

class PageServer;

// The pages the browser's tests clip from, served on 127.0.0.1 by server:
// "/page.html" titled "Clip page" (CSS pixels from the page's top left) holds
// a paragraph at (20, 10), the picture clipPicture() shown at (20, 100) as
// 200 by 150, a "picture" that is text at (300, 100) and one whose header
// claims 20000 by 20000 pixels at (420, 100), both 100 by 100, a video
// "/movie.mp4" at (20, 300) as 200 by 150 and a link to "/second.html"
// (titled "Second") at (20, 500). "/never.html" is never answered.
void serveClipPages(PageServer &server);

// The picture of "/pic.png": 40 by 30 pixels of red.
QImage clipPicture();
