#include "TorvelCore/Codex/CodexTerminalRule+Card.h"

#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Text/Text.h"

namespace torvel::CodexTerminalRule {

bool isLocalCodexTerminalCard(const SessionSnapshot& session, std::string_view key) {
    if (session.source != "codex") return false;
    if (session.remoteHostId && !Text::isBlank(*session.remoteHostId)) return false;
    if (session.codexTerminalHook) return true;
    // A bundle of the desktop app that runs this source's own sessions (for Codex, the Codex app).
    if (session.isNativeAppMode()) return false;
    return !key.starts_with(StatusDriverRouting::codexAppSessionPrefix);
}

bool isDaemonHostedCard(const SessionSnapshot& session, std::string_view key) {
    return session.codexDaemonHosted == std::optional<bool>(true) && isLocalCodexTerminalCard(session, key);
}

std::optional<std::string> writerLockThreadId(std::string_view path) {
    const std::size_t lastSlash = path.rfind('/');
    if (lastSlash == std::string_view::npos) return std::nullopt;
    const std::string_view last = path.substr(lastSlash + 1);
    const std::string_view rest = path.substr(0, lastSlash);
    const std::size_t folderSlash = rest.rfind('/');
    const std::string_view folder = folderSlash == std::string_view::npos ? rest : rest.substr(folderSlash + 1);
    constexpr std::string_view suffix = ".lock";
    if (folder != "thread-writer-locks" || !last.ends_with(suffix) || last.size() == suffix.size()) {
        return std::nullopt;
    }
    return std::string(last.substr(0, last.size() - suffix.size()));
}

} // namespace torvel::CodexTerminalRule
