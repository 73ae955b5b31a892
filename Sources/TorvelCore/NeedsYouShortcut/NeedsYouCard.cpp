#include "TorvelCore/NeedsYouShortcut/NeedsYouCard.h"

#include "TorvelCore/Support/Time.h"

#include <charconv>

namespace torvel {

namespace {

// The shortest text that reads back as the same double; a whole number keeps a trailing ".0".
std::string shortestDecimal(double value) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, written.ptr);
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

} // namespace

std::vector<std::string> NeedsYouCard::tokens() const {
    if (!promptIds.empty()) return promptIds;
    if (!failureSeal) return {"bare:" + key};
    return {"failure:" + shortestDecimal(secondsSince1970(*failureSeal))};
}

} // namespace torvel
