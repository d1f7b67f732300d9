/*
 * Brackets a tool run between constructor and destructor: the first takes the lock, zeroes gauges
 * and sets the buttons, the second undoes this. In between, the tool's loop or the progress
 * callback pumps messages and learns from the false result that a stop was asked through the lock.
 * Stopping is cooperative: requestStop only sets a flag.
 */
#include "pagekit/toolrun.h"

#include "pagekit/pagecontext.h"
#include "platform/gauge.h"

#include <QAbstractButton>

#include <exception>

namespace orv {

void RunLock::requestStop()
{
    if (current_)
        current_->requestStop();
}

ToolRun::ToolRun(PageContext& context, ToolRunSpec spec) : context_(context), spec_(std::move(spec)), pump_(context.ui)
{
    RunLock* lock = context_.runLock;
    // active_ stays false here, so the destructor leaves the other run's lock, gauges and buttons
    // alone.
    if (lock && lock->held())
        return;
    if (lock)
        lock->current_ = this;
    active_ = true;
    // A baseline, since a run may start during unwinding: 1 then and 1 at the end is no new error,
    // 2 is.
    uncaughtAtStart_ = std::uncaught_exceptions();
    resetGauges();
    if (spec_.action) {
        spec_.action->setEnabled(false);
        if (!spec_.busyCaption.isEmpty()) {
            idleCaption_ = spec_.action->text();
            spec_.action->setText(spec_.busyCaption);
        }
    }
    if (spec_.stop)
        spec_.stop->setEnabled(true);
}

ToolRun::~ToolRun()
{
    if (!active_)
        return;
    // Also when an error ends the handler: the destructor then runs while the
    // exception travels to the error box.
    const bool unwinding = std::uncaught_exceptions() > uncaughtAtStart_;
    resetGauges();
    if (!(unwinding && spec_.keepBusyAfterError))
        restoreIdle();
    if (context_.runLock && context_.runLock->current_ == this)
        context_.runLock->current_ = nullptr;
}

void ToolRun::resetGauges()
{
    if (context_.gauge1 && !spec_.leaveGauge1)
        context_.gauge1->setProgress(0);
    for (Gauge* gauge : spec_.gauges)
        if (gauge)
            gauge->setProgress(0);
}

void ToolRun::restoreIdle()
{
    if (spec_.action) {
        // The same test as at the start; without a busy caption idleCaption_ is empty and would
        // blank the button.
        if (!spec_.busyCaption.isEmpty())
            spec_.action->setText(idleCaption_);
        spec_.action->setEnabled(true);
    }
    if (spec_.stop)
        spec_.stop->setEnabled(false);
}

bool ToolRun::pumpIfDue()
{
    pump_.pumpIfDue();
    // Read after pumping, so a stop requested by a message just handled counts at once.
    return !stop_;
}

void ToolRun::pumpNow()
{
    pump_.pumpNow();
}

ProgressFn ToolRun::progress(Gauge* gauge, Pumping pumping)
{
    // Captures this, so the callback must not outlive the run.
    return [this, gauge, pumping](std::uint64_t done, std::uint64_t total) {
        if (gauge) {
            gauge->setMaxValue(static_cast<qint64>(total));
            gauge->setProgress(static_cast<qint64>(done));
        }
        if (pumping == Pumping::WhenDue)
            return pumpIfDue();
        return !stop_;
    };
}

} // namespace orv
