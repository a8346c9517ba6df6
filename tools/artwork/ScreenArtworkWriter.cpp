/*
 * Makes the button pictures the screens load from the SVG icons in one folder. Each table entry
 * copies its icon under the screen's name, and entries marked pressed also get a recoloured copy
 * with an "s" suffix. One icon can feed several names, as badge_delete does for three delete
 * buttons. Output goes into the same folder the icons are read from.
 */
#include "ScreenArtworkWriter.h"

#include "common/AtomicFile.h"

#include <QFile>
#include <QList>

namespace {
struct ScreenPicture {
  const char *name; // as the screens name it
  const char *icon; // the hand-drawn file it is made from
  bool pressed;     // also write "<name>s", the pressed or selected form
};

// Built once on first call and shared afterwards.
const QList<ScreenPicture> &screenPictures() {
  static const QList<ScreenPicture> pictures{
      {"back_btn", "nav_back", true},
      {"text_btn", "tool_text", true},
      {"icon_btn", "tool_sticker", true},
      {"pen_btn", "tool_pen", true},
      {"mark_pen_btn", "tool_marker", true},
      {"eraser_btn", "tool_rubber", true},
      {"insert_btn", "tool_insert", true},
      {"screenshot_btn", "tool_screenshot", true},
      {"settings_btn", "bar_settings", true},
      {"list_btn", "bar_pages", true},
      {"share_btn", "bar_share", true},
      {"excerpt_btn", "bar_excerpt", true},
      {"left_arrow", "page_arrow_left", true},
      {"right_arrow", "page_arrow_right", true},
      {"switch_read_mode_icon", "mode_read", false},
      {"switch_edit_mode_icon", "mode_edit", false},
      {"add_btn", "add_notebook", true},
      {"edit_btn", "action_edit", true},
      {"book_delete_btn", "badge_delete", true},
      {"text_delete_btn", "badge_delete", true},
      {"audio_delete_btn", "badge_delete", true},
      {"cover_edit_btn", "badge_edit", true},
      {"camera_btn", "camera", true},
      {"album_btn", "album", true},
      {"ok_btn", "action_done", true},
      {"cancle_btn", "action_cancel", true},
      {"audio_play_btn", "media_play", false},
      {"play", "video_play", false},
      {"refresh_btn", "web_refresh", true},
      {"add_mark_btn", "web_bookmark_add", true},
  };
  return pictures;
}

// The pressed form: line colour to the accent, badge plates a shade darker.
QByteArray pressedForm(QByteArray svg) {
  // This is plain byte substitution, so only colours written exactly in these lowercase forms
  // change. No new value contains a later pattern, so the three replacements cannot chain. The SVG
  // is taken by value, so the caller's copy stays unchanged.
  return svg.replace("#3a3f47", "#c7822a")
      .replace("#d9443b", "#a8322b")
      .replace("#4a5563", "#2f3742");
}
} // namespace

bool ScreenArtworkWriter::writeAll() const {
  bool ok = true;
  // A missing icon is reported and skipped, and the loop goes on to the remaining entries.
  for (const ScreenPicture &picture : screenPictures()) {
    QFile icon(m_folder + "/" + picture.icon + ".svg");
    if (!icon.open(QIODevice::ReadOnly)) {
      qWarning("artwork: no icon %s for %s", picture.icon, picture.name);
      ok = false;
      continue;
    }
    const QByteArray svg = icon.readAll();
    const QString base = m_folder + "/" + picture.name;
    // The write comes before && ok so it still runs after an earlier failure. ok stays false once
    // any step fails.
    ok = writeFileAtomically(base + ".svg", svg) && ok;
    if (picture.pressed)
      ok = writeFileAtomically(base + "s.svg", pressedForm(svg)) && ok;
  }
  return ok;
}
