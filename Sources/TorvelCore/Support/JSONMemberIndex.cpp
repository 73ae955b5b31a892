#include "TorvelCore/Support/JSONMemberIndex.h"

namespace torvel {

JSONMemberIndex::JSONMemberIndex(const JSON& object) {
    if (!object.is_object()) return;
    for (auto member = object.begin(); member != object.end(); ++member) keys |= bitsOf(member.key());
    count = object.size();
}

} // namespace torvel
