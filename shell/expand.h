#pragma once
// The "Expand" item of a tool log: a popup menu on the pane whose one item
// shows a copy of the log in the log viewer.

#include <QString>

namespace orv {

class LogPane;

// Gives `pane` a context menu named `popupName` with one item named `itemName`
// (captioned by the language step like every named control). The menu and the
// item live in the pane's object tree, so the window finds them by name.
void attachExpandItem(orv::LogPane* pane, const QString& popupName, const QString& itemName);

// What the item does: the viewer's pane takes a copy of the lines and colours
// of `pane`, replacing what it held, and the viewer is shown modally.
void expandLog(const orv::LogPane* pane);

} // namespace orv
