#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// A dotted numeric app version ("1.2.0"), ordered component by component with missing
// components as 0, so 1.2 and 1.2.0 are the same version.
class MarketingVersion {
public:
    // None unless the text, trimmed of white space (line breaks stay), is one or more dot-separated
    // runs of ASCII digits, each fitting a signed 64-bit integer.
    static std::optional<MarketingVersion> make(std::string_view text);

    // Never empty; trailing zeros removed but the first component always stays.
    const std::vector<std::int64_t>& components() const { return componentList; }
    // The trimmed text the version was parsed from ("1.2.0" stays "1.2.0", "01.2" stays "01.2").
    const std::string& description() const { return text; }
    // The major.minor line: the first component and the second, or 0 when there is none.
    std::array<std::int64_t, 2> family() const;

    // Equality and order ignore `description`.
    bool operator==(const MarketingVersion& other) const { return componentList == other.componentList; }
    std::strong_ordering operator<=>(const MarketingVersion& other) const;

private:
    MarketingVersion(std::vector<std::int64_t> components, std::string text)
        : componentList(std::move(components)), text(std::move(text)) {}

    std::vector<std::int64_t> componentList;
    std::string text;
};

} // namespace torvel

template <>
struct std::hash<torvel::MarketingVersion> {
    std::size_t operator()(const torvel::MarketingVersion& version) const noexcept;
};
