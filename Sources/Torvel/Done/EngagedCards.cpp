#include "Torvel/Done/EngagedCards.h"

namespace torvel {

std::set<std::string> EngagedCards::menuCardIds() const {
    std::set<std::string> ids;
    for (const CardMenu& menu : menus) ids.insert(menu.sessionId);
    return ids;
}

bool EngagedCards::setMenuOpen(const CardMenu& menu, bool isOpen) {
    return isOpen ? menus.insert(menu).second : menus.erase(menu) > 0;
}

std::optional<RetainedPlace> EngagedCards::release(const std::string& sessionId) {
    const auto found = places.find(sessionId);
    if (found == places.end()) return std::nullopt;
    RetainedPlace place = std::move(found->second);
    places.erase(found);
    return place;
}

bool EngagedCards::forgetAll() {
    // Each only when it holds something, so observers are not woken for nothing.
    const bool any = !menus.empty() || !places.empty();
    if (!menus.empty()) menus.clear();
    if (!places.empty()) places.clear();
    return any;
}

} // namespace torvel
