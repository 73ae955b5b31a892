/*
 * Fills the summary word and the slot table once, then answers lookups from the table, or by a
 * full search when the table does not apply.
 */
#include "TorvelCore/Support/JSONMemberIndex.h"

namespace torvel {

JSONMemberIndex::JSONMemberIndex(const JSON& object) {
    const JSON::object_t* members = object.get_ptr<const JSON::object_t*>();
    if (!members) return;
    for (const Member& member : *members) keys |= bitsOf(mixOf(member.first));
    count = members->size();
    if (count > slottedKeysAtMost) return;
    for (const Member& member : *members) {
        std::size_t slot = slotOf(mixOf(member.first));
        while (slots[slot]) slot = (slot + 1) % slotCount;
        slots[slot] = &member;
    }
    // Set last, so an object with too many keys leaves it null and `found` searches in full.
    indexed = members;
}

const JSON* JSONMemberIndex::found(const JSON& object, const JSON::object_t* members, std::string_view key,
                                   std::uint64_t mix) const {
    if (!members || members != indexed || members->size() != count) return JSONReading::member(object, key);
    // At most 24 of 32 slots are filled, so an empty one ends the probe.
    for (std::size_t slot = slotOf(mix); const Member* held = slots[slot]; slot = (slot + 1) % slotCount) {
        if (held->first == key) return &held->second;
    }
    return nullptr;
}

} // namespace torvel
