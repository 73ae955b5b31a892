/*
 * Builds each child's environment from its own copy of the base, erasing inherited folder
 * variables before setting one for a non-default target.
 */
#include "TorvelCore/AccountUsage/Asks/UsageAskEnvironment.h"

#include "TorvelCore/Text/Text.h"

namespace torvel::UsageAskEnvironment {

Environment claude(Environment base, const ClaudeAskTarget& target) {
    for (const std::string_view name : claudeStripped) base.erase(std::string(name));
    if (target.kind == ClaudeAskTarget::Kind::explicitFolder) base["CLAUDE_CONFIG_DIR"] = target.folder;
    return base;
}

Environment codex(Environment base, const std::string& home, const std::string& homeDir) {
    base.erase("CODEX_HOME");
    // NFC on both sides makes composed and decomposed spellings of the same path compare equal.
    if (Text::nfc(home) != Text::nfc(homeDir + "/.codex")) base["CODEX_HOME"] = home;
    return base;
}

} // namespace torvel::UsageAskEnvironment
