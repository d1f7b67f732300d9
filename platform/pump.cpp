#include "platform/pump.h"

#include "platform/gauge.h"
#include "platform/userinterface.h"

namespace orv {

void processPendingMessages() { ui().processEvents(); }

bool MessagePump::pumpIfDue()
{
    if (!due())
        return false;
    pumpNow();
    return true;
}

void MessagePump::pumpNow()
{
    processPendingMessages();
    clock_.restart();
}

ProgressFn pumpingProgress(MessagePump& pump, Gauge* gauge, const bool* stop)
{
    return [&pump, gauge, stop](std::uint64_t done, std::uint64_t total) {
        if (pump.due()) {
            if (gauge) {
                gauge->setMaxValue(static_cast<qint64>(total));
                gauge->setProgress(static_cast<qint64>(done));
            }
            pump.pumpNow();
        }
        return !(stop && *stop);
    };
}

} // namespace orv
