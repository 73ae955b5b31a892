/*
 * Splits the stored bytes into rules this build can read and elements it can't, and joins both
 * again on writing. `reading` tells the caller whether there was nothing stored, an array, or
 * something else. An element that was kept aside moves behind the known rules at the next write.
 */
#include "TorvelCore/Creatures/Casting/CreatureRuleList.h"

namespace torvel {

CreatureRuleList CreatureRuleList::decode(const std::optional<Bytes>& stored) {
    CreatureRuleList list;
    if (!stored) return list;
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    // Stored but empty bytes therefore count as unreadable, not as missing.
    const auto parsed = nlohmann::ordered_json::parse(asStringView(*stored), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) {
        list.reading = Reading::unreadable;
        return list;
    }
    list.reading = Reading::array;
    for (const auto& element : parsed) {
        if (auto rule = CreatureRule::fromJSON(element)) {
            list.rules.push_back(std::move(*rule));
        } else {
            list.undecodable.push_back(element);
        }
    }
    return list;
}

Bytes CreatureRuleList::encode(const std::vector<CreatureRule>& rules, const std::vector<nlohmann::ordered_json>& undecodable) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const CreatureRule& rule : rules) array.push_back(rule.toJSON());
    for (const auto& element : undecodable) array.push_back(element);
    // With `replace`, invalid UTF-8 in a target becomes the replacement character; the default
    // handler would throw.
    return bytesOf(array.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

Bytes CreatureRuleList::encode() const { return encode(rules, undecodable); }

} // namespace torvel
