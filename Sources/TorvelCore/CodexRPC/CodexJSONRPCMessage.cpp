/*
 * Looks members up in the received envelope; the pointer refers into `raw`.
 */
#include "TorvelCore/CodexRPC/CodexJSONRPCMessage.h"

namespace torvel {

const AnyCodableLike* CodexJSONRPCMessage::member(std::string_view key) const {
    const auto found = raw.find(key);
    return found == raw.end() ? nullptr : &found->second;
}

} // namespace torvel
