#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// A row of herdr's "workspace.list".
struct HerdrWorkspace {
    std::string id;   // never empty
    std::string label;
    std::optional<std::int64_t> number;

    bool operator==(const HerdrWorkspace&) const = default;
};

} // namespace torvel
