#include "shell/expand.h"

#include "platform/logpane.h"

#include <QAction>
#include <QMenu>

namespace orv {

void attachExpandItem(LogPane* pane, const QString& popupName, const QString& itemName)
{
    auto* menu = new QMenu(pane);
    menu->setObjectName(popupName);
    auto* item = menu->addAction(QString());
    item->setObjectName(itemName);
    pane->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(pane, &QWidget::customContextMenuRequested, menu,
                     [pane, menu](const QPoint& at) { menu->popup(pane->mapToGlobal(at)); });
}

} // namespace orv
