#pragma once

#include <compare>
#include <string>

namespace torvel {

// A card's own menu that engages it while open: its reminder clock menu or its context menu.
struct CardMenu {
    enum class Kind { clock, context };

    Kind kind = Kind::context;
    std::string sessionId;

    static CardMenu clock(std::string sessionId) { return {Kind::clock, std::move(sessionId)}; }
    static CardMenu context(std::string sessionId) { return {Kind::context, std::move(sessionId)}; }

    auto operator<=>(const CardMenu&) const = default;
};

} // namespace torvel
