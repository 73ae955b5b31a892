/*
 * Works out which conversation a card stands for. The identity starts as the card's own session id
 * with card scope, and the branch for the session's source replaces identifier and scope when it
 * finds a better id. Any source without a branch keeps the starting values.
 */
#include "TorvelCore/Organization/Order/CardConversationIdentity.h"

#include "TorvelCore/Text/Text.h"

#include <optional>
#include <string_view>

namespace torvel {
namespace {

// The rest of `id` after `prefix`, when there is a rest.
std::optional<std::string> after(std::string_view prefix, const std::string& id) {
    // An id that equals the prefix counts as no match, so "claudechat:" alone never yields an
    // empty identifier.
    if (id.size() <= prefix.size() || id.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    return id.substr(prefix.size());
}

} // namespace

PanelConversationIdentity panelConversationIdentity(const std::string& sessionId, const SessionSnapshot& session) {
    using Scope = ConversationIdentityScope;
    PanelConversationIdentity identity;
    const std::string remoteHost = Text::trimmed(session.remoteHostId.value_or(""));
    // The "remote:" prefix keeps a remote host whose id is "local" apart from this machine. A
    // blank host id counts as local.
    identity.host = remoteHost.empty() ? "local" : "remote:" + remoteHost;
    identity.provider = session.source;
    identity.identifier = sessionId;
    identity.scope = Scope::card;
    const std::string providerId = Text::trimmed(session.providerSessionId.value_or(""));
    const bool remote = session.isRemote();
    if (session.source == "codex" || session.source == "claude") {
        if (!providerId.empty()) {
            identity.identifier = providerId;
            identity.scope = Scope::provider;
        } else if (std::optional<std::string> thread = session.source == "codex" ? after("codexapp:", sessionId)
                                                                                 : std::nullopt) {
            identity.identifier = *thread;
            identity.scope = Scope::provider;
        } else {
            // With no provider id the card's session id stays the identifier. It passes for the
            // agent's own id on a local session only; a remote one keeps card scope.
            identity.scope = remote ? Scope::card : Scope::provider;
        }
    } else if (session.source == "claudechat") {
        if (std::optional<std::string> chat = after("claudechat:", sessionId)) {
            identity.identifier = *chat;
            identity.scope = Scope::provider;
        }
    } else if (session.source == "cowork" && sessionId != "cowork:vm") {
        if (std::optional<std::string> task = after("cowork:", sessionId)) {
            identity.identifier = *task;
            identity.scope = Scope::provider;
        }
    }
    return identity;
}

} // namespace torvel
