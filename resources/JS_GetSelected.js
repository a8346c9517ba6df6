// Queries the browser runs in a page to clip from it. Points are in the page's CSS pixels,
// relative to the visible part of the page (client coordinates).

function GetSelectedString() {
  var selection = window.getSelection();
  return selection ? selection.toString() : "";
}

// The selection's bounding rectangle as "{{x, y}, {width, height}}", or "" without one.
function GetRectForSelectedText() {
  var selection = window.getSelection();
  if (!selection || selection.rangeCount === 0)
    return "";
  var r = selection.getRangeAt(0).getBoundingClientRect();
  return "{{" + Math.round(r.left) + ", " + Math.round(r.top) + "}, {" +
         Math.round(r.width) + ", " + Math.round(r.height) + "}}";
}

function GetHTMLElementAtPoint(x, y) {
  return document.elementFromPoint(x, y);
}

// ",TAG," for the element at the point and each of its ancestors.
function GetHTMLElementTagsAtPoint(x, y) {
  var tags = ",";
  for (var e = GetHTMLElementAtPoint(x, y); e && e.tagName; e = e.parentNode)
    tags += e.tagName + ",";
  return tags;
}

function ClosestAtPoint(x, y, tag) {
  for (var e = GetHTMLElementAtPoint(x, y); e && e.tagName; e = e.parentNode) {
    if (e.tagName.toUpperCase() === tag)
      return e;
  }
  return null;
}

// A video's address: its own src, or its first source element's.
function GetVideoSRCAtPoint1(x, y) {
  var video = ClosestAtPoint(x, y, "VIDEO");
  if (!video)
    return "";
  if (video.currentSrc)
    return video.currentSrc;
  if (video.src)
    return video.src;
  var source = video.querySelector("source[src]");
  return source ? source.src : "";
}

function GetImgSrcAtPoint(x, y) {
  var img = ClosestAtPoint(x, y, "IMG");
  return img ? (img.currentSrc || img.src || "") : "";
}

function GetLinkHREFAtPoint(x, y) {
  var a = ClosestAtPoint(x, y, "A");
  return a && a.href ? String(a.href) : "";
}

function GetLinkTextAtPoint(x, y) {
  var a = ClosestAtPoint(x, y, "A");
  return a ? a.innerText : "";
}

// The picture's rectangle as "{{x, y}, {width, height}}", or "" where there is none.
function GetImgRectAtPoint(x, y) {
  var img = ClosestAtPoint(x, y, "IMG");
  if (!img)
    return "";
  var r = img.getBoundingClientRect();
  return "{{" + Math.round(r.left) + ", " + Math.round(r.top) + "}, {" +
         Math.round(r.width) + ", " + Math.round(r.height) + "}}";
}
