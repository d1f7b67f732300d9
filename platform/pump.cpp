#include "platform/pump.h"

#include "platform/core/vectorstate.h"
#include "platform/userinterface.h"

#include <limits>

namespace orv {
namespace {

QElapsedTimer& lastPass()
{
    static QElapsedTimer clock;
    return clock;
}

} // namespace

qint64 msSinceMessagesPassed()
{
    return lastPass().isValid() ? lastPass().elapsed() : std::numeric_limits<qint64>::max();
}

void processPendingMessages()
{
    processPendingMessages(ui());
}

void processPendingMessages(UserInterface& ui)
{
    ui.processEvents();
    lastPass().start();
    clearUpperVectorState(); // the painting just done must not slow the loop that pumped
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
    processPendingMessages(ui_ ? *ui_ : ui());
    clock_.restart();
}

} // namespace orv
