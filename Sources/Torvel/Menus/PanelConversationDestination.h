#pragma once

#include <string>

namespace torvel {

// A group a card's conversation can be moved to.
struct PanelConversationDestination {
    std::string id;
    std::string title;

    bool operator==(const PanelConversationDestination&) const = default;
};

} // namespace torvel
