#include "TorvelCore/Organization/Presentation/ElapsedLabel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace torvel {

namespace {

std::string wholeNumber(double value) {
    return std::to_string(static_cast<std::int64_t>(std::round(value)));
}

// One decimal with a trailing ".0" dropped. to_chars, unlike printf, ignores the process locale,
// which the app sets from the environment: a decimal comma must not leak into the pill.
std::string oneDecimal(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    std::string text(buffer, result.ptr);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
    return text;
}

} // namespace

std::string elapsedLabel(TimePoint since, TimePoint now) {
    const double seconds = std::max(0.0, secondsBetween(since, now));
    const double minutes = std::round(seconds / 60);
    if (minutes < 1) return "<1m";
    if (minutes <= 89) return wholeNumber(minutes) + "m";
    const double hours = seconds / 3600;
    if (hours >= 99) return "99h+";
    if (hours < 10) return oneDecimal(hours) + "h";
    return wholeNumber(hours) + "h";
}

} // namespace torvel
