/*
 * Fills the spec that the open and save calls later hand to ui().
 */
#include "platform/filedialog.h"

namespace orv {

FileDialog::FileDialog(const QString& name, QObject* parent, const QString& filter, bool multiSelect) : QObject(parent)
{
    setObjectName(name);
    spec_.name = name;
    spec_.filter = filter;
    spec_.multiSelect = multiSelect;
}

} // namespace orv
