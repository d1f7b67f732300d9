// Which page class fills which tab of the main window.
#include "shell/tform1.h"

#include "romtools/pages/csbatchpage.h"
#include "shell/launcher.h"

namespace orv {

void TForm1::createPages()
{
    new CsBatchPage(tabPage(QStringLiteral("TSCSMD")));
    buildFixerTab(tabPage(QStringLiteral("TabextractCS")));
    buildHelpTab(tabPage(QStringLiteral("TSHELP")));
}

} // namespace orv
