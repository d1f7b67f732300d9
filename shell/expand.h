#pragma once
// The "Expand" item of a tool log's popup menu.

#include <QString>

namespace orv {
class LogPane;
void attachExpandItem(LogPane* pane, const QString& popupName, const QString& itemName);
} // namespace orv
