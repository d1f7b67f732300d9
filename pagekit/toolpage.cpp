/*
 * Makes the tab the page's QObject parent, so deleting the tab deletes the page, and guards its
 * click handlers.
 */
#include "pagekit/toolpage.h"

#include "platform/guard.h"

#include <QAbstractButton>
#include <QWidget>

namespace orv {

ToolPage::ToolPage(QWidget* tab, PageContext& context) : QObject(tab), tab_(tab), context_(context) {}

void ToolPage::onClick(QAbstractButton* button, std::function<void()> handler)
{
    connect(button, &QAbstractButton::clicked, this, [handler = std::move(handler)] { runGuarded(handler); });
}

} // namespace orv
