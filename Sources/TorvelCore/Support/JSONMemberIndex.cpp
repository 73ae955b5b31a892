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
    indexed = members;
}

} // namespace torvel
