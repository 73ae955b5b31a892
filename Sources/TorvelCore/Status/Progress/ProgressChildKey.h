#pragma once

#include "TorvelCore/Support/JSON.h"

#include <compare>
#include <optional>
#include <string>

namespace torvel {

// Names one life of one child agent.
struct ProgressChildKey {
    std::string provider;
    std::string child;   // the child's identifier
    std::string birth;   // tells two lives of one child identifier apart

    auto operator<=>(const ProgressChildKey&) const = default;

    JSON toJSON() const;
    // Nothing unless "provider", "child" and "birth" are all text.
    static std::optional<ProgressChildKey> fromJSON(const JSON& json);
};

} // namespace torvel
