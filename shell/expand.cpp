/*
 * Adds a one-item context menu to a log pane and, when the item is chosen, copies the log into the
 * shared viewer and shows it modally.
 */
#include "shell/expand.h"

#include "platform/logpane.h"
#include "platform/userinterface.h"
#include "shell/appwindows.h"
#include "shell/tform3.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace orv {

void attachExpandItem(LogPane* pane, const QString& popupName, const QString& itemName)
{
    auto* menu = new QMenu(pane);
    menu->setObjectName(popupName);
    auto* item = new QAction(menu);
    item->setObjectName(itemName);
    menu->addAction(item);

    pane->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in viewport coordinates, so the viewport does the mapping
    // to the screen.
    QObject::connect(pane, &QWidget::customContextMenuRequested, menu,
                     [pane, menu](const QPoint& at) { menu->popup(pane->viewport()->mapToGlobal(at)); });
    QObject::connect(item, &QAction::triggered, pane, [pane] { expandLog(pane); });
}

void expandLog(const LogPane* pane)
{
    TForm3* viewer = form3();
    // There is no viewer before the secondary windows are created or after they are destroyed; the
    // item then does nothing.
    if (!viewer)
        return;
    viewer->richFull()->setLines(pane->lines());
    ui().showModal(viewer);
}

} // namespace orv
