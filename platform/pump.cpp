#include "platform/pump.h"

#include "platform/core/vectorstate.h"
#include "platform/userinterface.h"

namespace orv {

void processPendingMessages()
{
    processPendingMessages(ui());
}

void processPendingMessages(UserInterface& ui)
{
    ui.processEvents();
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
