#pragma once
// How long engines report and ask whether to go on, without knowing of windows.

#include <cstdint>
#include <functional>

namespace orv {

// Called every few KiB with the work done so far; returns false to stop the run.
using ProgressFn = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Calls the callback only every `step` units, so inner loops can tick per byte.
class ProgressTicker {
public:
    ProgressTicker(const ProgressFn& fn, std::uint64_t total, std::uint64_t step = 64 * 1024)
        : fn_(fn), total_(total), step_(step), next_(step)
    {
    }
    // Returns false when the callback asked to stop.
    bool tick(std::uint64_t done)
    {
        if (done < next_ || !fn_)
            return true;
        next_ = done + step_;
        return fn_(done, total_);
    }
    bool finish(std::uint64_t done) { return fn_ ? fn_(done, total_) : true; }

private:
    const ProgressFn& fn_;
    std::uint64_t total_;
    std::uint64_t step_;
    std::uint64_t next_;
};

} // namespace orv
