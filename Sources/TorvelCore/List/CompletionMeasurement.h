#pragma once

#include <optional>
#include <string>

namespace torvel {

// The measured height of the lone card of completion mode, on the pixel grid.
class CompletionMeasurement {
public:
    // What callers read as "not measured".
    static constexpr double unmeasured = 1.7976931348623157e308;

    // Records a finite height above 0, rounded up to the pixel grid of a finite scale above 0,
    // for the card shown; anything else is ignored. True when the recorded height changed.
    bool report(const std::optional<std::string>& onlySessionId, double height, double scale);
    // The measured height while the same card is shown, else `unmeasured`.
    double naturalHeight(const std::optional<std::string>& onlySessionId) const;

private:
    std::optional<std::pair<std::string, double>> measured;
};

} // namespace torvel
