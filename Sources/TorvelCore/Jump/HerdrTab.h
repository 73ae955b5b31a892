#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// A row of herdr's "tab.list".
struct HerdrTab {
    std::string id;   // never empty
    std::string label;
    std::optional<std::int64_t> paneCount;

    bool operator==(const HerdrTab&) const = default;
};

} // namespace torvel
