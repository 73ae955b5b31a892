/*
 * Parses dotted numbers into a normal form by which versions are compared and hashed. make drops
 * trailing zeros, and equality, which compares the lists directly, relies on that to agree with
 * the ordering.
 */
#include "TorvelCore/WhatsNew/MarketingVersion.h"

#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <limits>

namespace torvel {

std::optional<MarketingVersion> MarketingVersion::make(std::string_view raw) {
    std::string trimmed = Text::trimmedWhitespace(raw);
    std::vector<std::int64_t> components;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = trimmed.find('.', start);
        const std::string_view piece =
            std::string_view(trimmed).substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // Rejects empty text as well as "1..2", ".1" and "1.".
        if (piece.empty()) return std::nullopt;
        std::int64_t value = 0;
        constexpr std::int64_t maximum = std::numeric_limits<std::int64_t>::max();
        for (char c : piece) {
            if (c < '0' || c > '9') return std::nullopt;
            const int digit = c - '0';
            // Tests before multiplying, since signed overflow is undefined. With value
            // 922337203685477580 a digit 7 still fits and reaches the maximum, while 8 is refused.
            if (value > (maximum - digit) / 10) return std::nullopt;
            value = value * 10 + digit;
        }
        components.push_back(value);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    while (components.size() > 1 && components.back() == 0) components.pop_back();
    return MarketingVersion(std::move(components), std::move(trimmed));
}

// Reading the first component unchecked relies on make storing at least one. "2" gives {2, 0}.
std::array<std::int64_t, 2> MarketingVersion::family() const {
    return {componentList[0], componentList.size() > 1 ? componentList[1] : 0};
}

// Numbers are compared, not text, so 1.10 comes after 1.9; 1.2 comes before 1.2.1 because its
// third component reads as 0.
std::strong_ordering MarketingVersion::operator<=>(const MarketingVersion& other) const {
    const std::size_t length = std::max(componentList.size(), other.componentList.size());
    for (std::size_t i = 0; i < length; ++i) {
        const std::int64_t mine = i < componentList.size() ? componentList[i] : 0;
        const std::int64_t theirs = i < other.componentList.size() ? other.componentList[i] : 0;
        if (mine != theirs) return mine <=> theirs;
    }
    return std::strong_ordering::equal;
}

} // namespace torvel

std::size_t std::hash<torvel::MarketingVersion>::operator()(const torvel::MarketingVersion& version) const noexcept {
    // Components are stored without trailing zeros, so equal versions hash alike.
    std::size_t seed = 0;
    // The text is left out because equality ignores it: "01.2" and "1.2" must hash alike.
    for (std::int64_t component : version.components()) {
        seed ^= std::hash<std::int64_t>{}(component) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    }
    return seed;
}
