/*
 * Switches the editor's active tool and keeps the page view in step with it. Each switch ends the
 * old tool's usage event and begins the new one's. It then sets the screenshot mode and whether
 * the handwriting layer shows. Finally it hands over the delegate in a fixed order around
 * deactivate and activate.
 */
#include "EditorToolSession.h"

#include "NotePageView.h"
#include "ScreenShotTool.h"
#include "common/UsageAnalytics.h"
#include "sketch/NoteBookTool.h"
#include "sketch/SketchView.h"

#include <typeinfo>

namespace {
QString toolName(const NoteBookTool *tool) {
  // The analytics name is the dynamic type's name as typeid gives it, which depends on the
  // implementation; no tool gives an empty name.
  return QString::fromLatin1(tool ? typeid(*tool).name() : "");
}
} // namespace

EditorToolSession::EditorToolSession(NotePageView *page, NoteBookToolDelegate *delegate)
    : m_page(page), m_delegate(delegate) {}

void EditorToolSession::setCurrentTool(NoteBookTool *tool) {
  // Choosing the same tool again records no usage event and does not reactivate it.
  if (tool == m_current)
    return;
  UsageAnalytics &analytics = UsageAnalytics::shared();
  if (m_current)
    analytics.endEvent(QStringLiteral("tool_use"), toolName(m_current));
  if (tool)
    analytics.beginEvent(QStringLiteral("tool_use"), toolName(tool));
  // The screenshot tool's picture shows the handwriting as it is.
  const bool screenShot = tool && tool == ScreenShotTool::sharedScreenShotTool();
  m_page->setScreenShoting(screenShot);
  m_page->showSketchView(!tool || tool->drawsInk() || screenShot);
  NoteBookTool *old = m_current;
  // The new tool receives the delegate before the old one deactivates. The old one loses it only
  // after the new one is active, so the old one can still use it while deactivating.
  if (tool)
    tool->setToolDelegate(m_delegate);
  if (old)
    old->deactivate();
  if (tool)
    tool->activate();
  if (old)
    old->setToolDelegate(nullptr);
  m_current = tool;
}

QGraphicsObject *EditorToolSession::viewForEdit(const NoteBookTool *tool) const {
  if (tool && tool->drawsInk())
    return m_page->sketchView();
  return m_page;
}
