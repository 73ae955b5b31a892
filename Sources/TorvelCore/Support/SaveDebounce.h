#pragma once

#include <optional>

namespace torvel {

// When a debounced save runs: `quietSeconds` after the latest request, but never later than
// `ceilingSeconds` after the first request still waiting, so a steady stream of requests cannot
// put the save off for ever and a crash loses at most the last few seconds. Times are seconds on
// a steady clock.
class SaveDebounce {
public:
    SaveDebounce(double quietSeconds, double ceilingSeconds) : quiet(quietSeconds), ceiling(ceilingSeconds) {}

    // A request at `now`: the time the save is due afterwards.
    double request(double now);
    // The save ran, or was dropped: the next request starts a new wait.
    void reset() { firstWaiting.reset(); }
    bool isWaiting() const { return firstWaiting.has_value(); }

private:
    double quiet;
    double ceiling;
    std::optional<double> firstWaiting;
};

} // namespace torvel
