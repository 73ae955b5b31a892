#pragma once

#include "TorvelCore/UsagePanel/TextMeasurer.h"

#include <map>
#include <string>

namespace torvel {

// Widths by text, 5 points a byte for any other, and an 8-point chevron; remembers the last face.
class FixedTextMeasurer : public TextMeasurer {
public:
    std::map<std::string, double> widths;
    mutable TextFace lastFace;

    double width(std::string_view text, const TextFace& face) const override {
        lastFace = face;
        const auto found = widths.find(std::string(text));
        return found != widths.end() ? found->second : 5.0 * static_cast<double>(text.size());
    }
    double chevronWidth() const override { return 8; }
};

} // namespace torvel
