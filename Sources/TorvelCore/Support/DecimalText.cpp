#include "TorvelCore/Support/DecimalText.h"

#include <charconv>
#include <cmath>

namespace torvel::DecimalText {

std::string shortestPositional(double value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    // The largest double written out in full takes 309 digits.
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, written.ptr);
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

} // namespace torvel::DecimalText
