#pragma once
// One run of a tool, from its button's click to its return. It takes the run
// lock (a second run started while this one lets messages through returns at
// once), owns the stop request, pumps and moves gauges at most every ~15 ms,
// keeps the run's wrote-output / had-errors flags, and puts the gauges and the
// busy state back in its destructor, also when the error box ended the run.

#include "platform/core/progress.h"
#include "platform/pump.h"

#include <QList>
#include <QString>

class QAbstractButton;

namespace orv {

class Gauge;
class ToolRun;
struct PageContext;

class RunLock {
public:
    bool held() const { return current_ != nullptr; }
    ToolRun* current() const { return current_; }
    // What a Stop button does: asks the current run, if any, to stop.
    void requestStop();

private:
    friend class ToolRun;
    ToolRun* current_ = nullptr;
};

struct ToolRunSpec {
    QAbstractButton* action = nullptr; // disabled for the run, when given
    QString busyCaption = {};          // shown on `action` during the run, when not empty
    QAbstractButton* stop = nullptr;   // enabled for the run, when given
    QList<Gauge*> gauges = {};         // set to 0 at the start and the end; Gauge1 too, unless
    bool leaveGauge1 = false;          // the tool shows nothing on Gauge1 or keeps its end state
    // After the error box ended the run, leave `action` disabled with its busy
    // caption (the page's Stop handler restores it).
    bool keepBusyAfterError = false;
};

class ToolRun {
public:
    explicit ToolRun(PageContext& context, ToolRunSpec spec = {});
    ~ToolRun();
    ToolRun(const ToolRun&) = delete;
    ToolRun& operator=(const ToolRun&) = delete;

    // False when another run holds the lock: the handler returns at once.
    bool active() const { return active_; }

    void requestStop() { stop_ = true; }
    bool stopRequested() const { return stop_; }

    // Lets messages through when ~15 ms have passed; false once a stop was asked.
    bool pumpIfDue();
    void pumpNow();
    static constexpr int kPumpIntervalMs = MessagePump::kIntervalMs;

    // Whether an engine's progress lets messages through, or only moves the gauge
    // (for a tool whose messages pass at fixed steps of its own).
    enum class Pumping { WhenDue, Never };
    // For an engine: `gauge` (when given) shows done of total, messages are let
    // through when due; returns false once a stop was asked.
    ProgressFn progress(Gauge* gauge = nullptr, Pumping pumping = Pumping::WhenDue);

    void markWrote() { wrote_ = true; }
    void markError() { errors_ = true; }
    bool wroteOutput() const { return wrote_; }
    bool hadErrors() const { return errors_; }

    PageContext& context() const { return context_; }

private:
    void resetGauges();
    void restoreIdle();

    PageContext& context_;
    ToolRunSpec spec_;
    QString idleCaption_;
    int uncaughtAtStart_ = 0;
    bool active_ = false;
    bool stop_ = false;
    bool wrote_ = false;
    bool errors_ = false;
    MessagePump pump_;
};

} // namespace orv
