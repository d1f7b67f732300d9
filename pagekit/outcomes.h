#pragma once
// The page side of an engine's outcome: which text it shows, how a list
// tool logs it, and where the focus goes. One table per outcome enum, in the
// page that shows it; the engines know none of this.

#include <array>
#include <cstddef>
#include <stdexcept>

namespace orv {

enum class LogTone { None, Error, Ok };

template <typename Outcome> struct OutcomeText {
    Outcome outcome;
    const char* key = nullptr; // the message (a PageContext::text() key); nullptr: no text
    LogTone tone = LogTone::None;
    const char* focus = nullptr; // the control that takes the focus, by name
};

template <typename Outcome, std::size_t N>
constexpr const OutcomeText<Outcome>& outcomeText(const std::array<OutcomeText<Outcome>, N>& table, Outcome outcome)
{
    for (const auto& row : table)
        if (row.outcome == outcome)
            return row;
    throw std::logic_error("an outcome without a row in its page's table");
}

} // namespace orv
