#pragma once
// Letting window messages through during long runs. A pump costs about 1.5 µs,
// so loops ask `due()` cheaply and pump only when ~15 ms have passed.

#include "platform/core/progress.h"

#include <QElapsedTimer>

namespace orv {

class Gauge;

// Lets pending window messages through once (through the UserInterface).
void processPendingMessages();

class MessagePump {
public:
    static constexpr int kIntervalMs = 15;
    MessagePump() { clock_.start(); }
    bool due() const { return clock_.elapsed() >= kIntervalMs; }
    // Pumps when due; returns whether it did.
    bool pumpIfDue();
    void pumpNow();

private:
    QElapsedTimer clock_;
};

// A progress callback for an engine: moves `gauge` (when given) and lets
// messages through about every 15 ms; returns false once *stop is set.
ProgressFn pumpingProgress(MessagePump& pump, Gauge* gauge, const bool* stop = nullptr);

} // namespace orv
