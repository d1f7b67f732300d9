#pragma once
// Letting window messages through during long runs. A pump costs about 1.5 µs,
// so loops ask `due()` cheaply and pump only when ~15 ms have passed.

#include <QElapsedTimer>

namespace orv {

class UserInterface;

// Lets pending window messages through once (through the UserInterface).
void processPendingMessages();
void processPendingMessages(UserInterface& ui);

class MessagePump {
public:
    static constexpr int kIntervalMs = 15;
    // Pumps through `ui`, or the installed UserInterface when none is given.
    explicit MessagePump(UserInterface* ui = nullptr) : ui_(ui) { clock_.start(); }
    bool due() const { return clock_.elapsed() >= kIntervalMs; }
    // Pumps when due; returns whether it did.
    bool pumpIfDue();
    void pumpNow();

private:
    UserInterface* ui_;
    QElapsedTimer clock_;
};

} // namespace orv
