#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace torvel {

// The needs-you plate's drawn height, whole, as its view measured it for the cards it held: the
// charge the panel's height layout takes once it is known, since the estimate from counts cannot
// know how tall a card's rows are drawn.
class PlateMeasurement {
public:
    // Records a finite height above 0, rounded up to the pixel grid of a finite scale above 0,
    // for these cards; anything else is ignored. True when the recorded value changed.
    bool report(const std::vector<std::string>& ids, double height, double scale);
    // The measured height while the plate holds the same cards in the same order.
    std::optional<double> height(const std::vector<std::string>& ids) const;

private:
    std::optional<std::pair<std::vector<std::string>, double>> measured;
};

} // namespace torvel
