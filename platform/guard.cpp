#include "platform/guard.h"

#include "platform/core/errors.h"
#include "platform/userinterface.h"

#include <QString>

#include <filesystem>
#include <new>

namespace orv {

bool runGuarded(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const PlatformError& e) {
        ui().errorBox(QString::fromStdString(e.what()));
    } catch (const std::filesystem::filesystem_error& e) {
        ui().errorBox(QString::fromStdString(e.what()));
    } catch (const std::bad_alloc&) {
        ui().errorBox(QStringLiteral("Out of memory"));
    }
    return false;
}

} // namespace orv
