/*
 * Decides whether a Claude folder can be asked for one account's usage, and in which form, then
 * names the account file that belongs to that form. A target flows from `resolve` into the child's
 * environment, and its `identityFile` is what gets read once the ask has ended.
 */
#include "TorvelCore/AccountUsage/Asks/ClaudeAskTarget.h"

#include "TorvelCore/AccountUsage/Model/AccountUsageParser.h"

namespace torvel {

std::string ClaudeAskTarget::identityFile(std::string_view homeDir) const {
    return ClaudeConfigPaths::canonical(kind == Kind::explicitFolder ? folder : std::string(homeDir)) + "/.claude.json";
}

std::optional<ClaudeAskTarget> ClaudeAskTarget::resolve(const std::string& dir, std::string_view accountUuid,
                                                        std::string_view homeDir, const ReadFile& readFile,
                                                        const ClaudeConfigPaths::LastWrite& lastWrite) {
    // Refused before the folder comparison, so an empty uuid yields none for explicit folders too.
    if (accountUuid.empty()) return std::nullopt;
    const std::string defaultFolder = ClaudeConfigPaths::canonical(std::string(homeDir) + "/.claude");
    // Other folders return here without their account file being read, so the uuid is not compared
    // for them.
    if (ClaudeConfigPaths::canonical(dir) != defaultFolder) return explicitFolder(dir);
    const std::string file = ClaudeConfigPaths::identityFile(dir, homeDir, lastWrite);
    const std::optional<Bytes> bytes = readFile(file);
    if (!bytes) return std::nullopt;
    const AccountUsageParser::IdentityParse parsed = AccountUsageParser::parseIdentity(*bytes);
    if (!parsed.identity || parsed.identity->accountUuid != accountUuid) return std::nullopt;
    if (file == defaultFolder + "/.claude.json") return explicitFolder(dir);
    return unset();
}

} // namespace torvel
