/*
 * Holds the latest tab list keyed by id and answers lookups from it, with absent values for what
 * it cannot tell.
 */
#include "Torvel/Herdr/HerdrTabRoster.h"

namespace torvel {

HerdrTabRoster::HerdrTabRoster(double ttl, std::function<TimePoint()> now) : ttl(ttl), now(std::move(now)) {}

void HerdrTabRoster::ingest(const std::vector<HerdrTab>& tabs) {
    std::map<std::string, HerdrTab> byID;
    for (const HerdrTab& tab : tabs) byID.insert_or_assign(tab.id, tab);
    // The whole map is replaced, so tabs missing from the new list disappear; an empty list clears
    // the roster and still counts as loaded.
    tabsByID = std::move(byID);
    loadedAt = now();
}

std::optional<std::string> HerdrTabRoster::label(const std::string& forTabID) const {
    if (forTabID.empty()) return std::nullopt;
    const auto found = tabsByID.find(forTabID);
    if (found == tabsByID.end() || found->second.label.empty()) return std::nullopt;
    return found->second.label;
}

std::optional<std::int64_t> HerdrTabRoster::paneCount(const std::string& forTabID) const {
    if (forTabID.empty()) return std::nullopt;
    const auto found = tabsByID.find(forTabID);
    if (found == tabsByID.end()) return std::nullopt;
    return found->second.paneCount;
}

} // namespace torvel
