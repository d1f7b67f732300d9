/*
 * Holds the window's single shared state, which resetState returns to its declared defaults, and
 * builds dialog filters as label and pattern pairs separated by '|'.
 */
#include "shell/mainstate.h"

namespace orv {

MainState& state()
{
    static MainState s;
    return s;
}

void resetState()
{
    state() = MainState();
}

QString mdRomFilterFor(const QString& allFiles)
{
    return QStringLiteral("MD ROMs ( *.BIN, *.MD )|*.bin;*.md|") + allFiles + QStringLiteral(" ( *.* )|*.*");
}

QString smsRomFilterFor(const QString& allFiles)
{
    return QStringLiteral("SMS ROMs ( *.SMS )|*.sms|") + allFiles + QStringLiteral(" ( *.* )|*.*");
}

} // namespace orv
