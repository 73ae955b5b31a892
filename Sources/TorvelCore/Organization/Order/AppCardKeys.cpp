/*
 * Derives stable keys for cards of the desktop apps. appCardKey answers for chats and Cowork tasks
 * itself and asks codexAppThreadId about the rest, so the two ways of seeing a Codex thread end in
 * one spelling.
 */
#include "TorvelCore/Organization/Order/AppCardKeys.h"

#include "TorvelCore/Organization/Grouping/PanelGrouping.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"

namespace torvel::AppCardKeys {

std::optional<std::string> codexAppThreadId(const std::string& sessionId, const SessionSnapshot& session) {
    if (session.source != "codex") return std::nullopt;
    constexpr std::string_view prefix = StatusDriverRouting::codexAppSessionPrefix;
    if (sessionId.starts_with(prefix)) {
        // A bare prefix names no thread and ends the search here; the session checks below are not
        // tried.
        if (sessionId.size() == prefix.size()) return std::nullopt;
        return sessionId.substr(prefix.size());
    }
    if (PanelGrouping::isCodexAppSession(session) || PanelGrouping::isCodexManagedWorktreeSession(session)) {
        if (session.providerSessionId && !session.providerSessionId->empty()) return session.providerSessionId;
        return sessionId;
    }
    return std::nullopt;
}

std::optional<std::string> appCardKey(const std::string& sessionId, const SessionSnapshot& session) {
    if (session.source == "claudechat" || session.source == "cowork") return sessionId;
    if (std::optional<std::string> thread = codexAppThreadId(sessionId, session)) {
        // Card "codexapp:abc" and a worktree card whose provider session id is "abc" both get the
        // key "codexapp:abc".
        return std::string(StatusDriverRouting::codexAppSessionPrefix) + *thread;
    }
    return std::nullopt;
}

} // namespace torvel::AppCardKeys
