#pragma once
// Runs an event handler and turns the failures no tool catches into the
// platform's error box; the handler ends there, what it wrote before stays.

#include <functional>

namespace orv {

// Returns false when the handler ended with an error.
bool runGuarded(const std::function<void()>& handler);

} // namespace orv
