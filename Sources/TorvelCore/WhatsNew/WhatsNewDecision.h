#pragma once

#include <string>

namespace torvel {

// What happens to the running version's What's New at this start.
struct WhatsNewDecision {
    enum class Kind { settleSilently, show, nothing };

    Kind kind = Kind::nothing;
    // The running version's trimmed text; empty for `nothing`.
    std::string version = "";

    static WhatsNewDecision settleSilently(std::string version) { return {Kind::settleSilently, std::move(version)}; }
    static WhatsNewDecision show(std::string version) { return {Kind::show, std::move(version)}; }
    static WhatsNewDecision nothing() { return {}; }

    bool operator==(const WhatsNewDecision&) const = default;
};

} // namespace torvel
