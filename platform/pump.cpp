#include "platform/pump.h"

#include "platform/gauge.h"
#include "platform/userinterface.h"
#include "platform/core/vectorstate.h"

namespace orv {

void processPendingMessages()
{
    ui().processEvents();
    clearUpperVectorState();   // the painting just done must not slow the loop that pumped
}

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
