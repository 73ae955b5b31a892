#pragma once

#include "TorvelCore/UsagePanel/TextFace.h"

#include <string_view>

namespace torvel {

// How wide the app draws a text, so the usage rules can decide what fits without a display. The
// app measures with the fonts it draws with; tests give fixed widths.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The unrounded advance of the text in the face.
    virtual double width(std::string_view text, const TextFace& face) const = 0;
    // The width of the account picker's chevron.
    virtual double chevronWidth() const = 0;
};

} // namespace torvel
