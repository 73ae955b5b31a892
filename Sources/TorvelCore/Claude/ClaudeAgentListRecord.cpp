/*
 * Gives an agent list entry the key that tells it from others. One ordered choice among its ids
 * feeds both the yes-or-no test and the hashed identity, so an entry passes the test exactly when
 * it can be given a key.
 */
#include "TorvelCore/Claude/ClaudeAgentListRecord.h"

#include "TorvelCore/Support/DecimalText.h"
#include "TorvelCore/Support/Digest/LowercaseHex.h"
#include "TorvelCore/Support/Digest/SHA256.h"

namespace torvel::ClaudeAgentList {

namespace {

std::optional<std::string> entryKey(const Record& record) {
    if (record.sessionID) return "session:" + *record.sessionID;
    if (record.backgroundID) return "background:" + *record.backgroundID;
    // A pid alone does not do, since systems reuse pids; the start time tells two such processes
    // apart.
    if (record.pid && record.startedAt) {
        return "process:" + std::to_string(*record.pid) + ":" +
               DecimalText::shortestPositional(secondsSince1970(*record.startedAt));
    }
    return std::nullopt;
}

} // namespace

bool Record::hasIdentity() const {
    return entryKey(*this).has_value();
}

std::optional<std::string> Record::identity(std::string_view profile) const {
    const std::optional<std::string> key = entryKey(*this);
    if (!key) return std::nullopt;
    std::string material(profile);
    // The NUL marks where the profile ends and the entry's key begins.
    material.push_back('\0');
    material += *key;
    return "claude-list:" + lowercaseHex(SHA256::digest(material));
}

Identity Record::identifiers(std::string profile) const {
    return Identity{std::move(profile), sessionID, backgroundID, pid, startedAt};
}

} // namespace torvel::ClaudeAgentList
