#pragma once

#include <string>

namespace torvel {

// What was arranged: a card (its key and the session it showed) or a group.
struct ArrangeSubject {
    enum class Kind { card, group };

    Kind kind = Kind::card;
    std::string key;        // the card key, for a card
    std::string sessionId;  // for a card
    std::string label;      // the group label, for a group

    static ArrangeSubject card(std::string key, std::string sessionId) {
        return {Kind::card, std::move(key), std::move(sessionId), {}};
    }
    static ArrangeSubject group(std::string label) { return {Kind::group, {}, {}, std::move(label)}; }

    bool operator==(const ArrangeSubject&) const = default;
};

} // namespace torvel
