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
    } catch (const std::exception& e) {
        // Whatever else a handler lets out ends it the same way, not the program.
        ui().errorBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ui().errorBox(QStringLiteral("Unknown error"));
    }
    return false;
}

} // namespace orv
