/*
 * Runs panelConversationIdentity over combinations of source, session id, provider id and remote
 * host, and compares the whole identity. The scope tells whether the id names a conversation at
 * the provider or only this card.
 */
#include "TorvelCore/Organization/Order/CardConversationIdentity.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(CardConversationIdentity, namesTheConversationBySourceAndHost) {
    using Scope = ConversationIdentityScope;
    struct Case {
        std::string sessionId;
        std::string source;
        std::optional<std::string> providerId;
        std::optional<std::string> remoteHost;
        PanelConversationIdentity identity;
    };
    // Ids and hosts are trimmed, and a blank provider id gives way to the session id. A known
    // prefix such as "codexapp:" is removed only if something follows it. "cowork:vm" keeps its
    // full id and card scope, unlike "cowork:k2". A remote session without a provider id gets card
    // scope, and gemini ignores the provider id it is given.
    const Case cases[] = {
        {"s1", "claude", " p-9 \n", std::nullopt, {"claude", "local", "p-9", Scope::provider}},
        {"s1", "claude", "  ", std::nullopt, {"claude", "local", "s1", Scope::provider}},
        {"s1", "claude", std::nullopt, " box \n", {"claude", "remote:box", "s1", Scope::card}},
        {"codexapp:t7", "codex", std::nullopt, std::nullopt, {"codex", "local", "t7", Scope::provider}},
        {"codexapp:", "codex", std::nullopt, std::nullopt, {"codex", "local", "codexapp:", Scope::provider}},
        {"claudechat:c1", "claudechat", std::nullopt, std::nullopt, {"claudechat", "local", "c1", Scope::provider}},
        {"chat", "claudechat", std::nullopt, std::nullopt, {"claudechat", "local", "chat", Scope::card}},
        {"cowork:vm", "cowork", std::nullopt, std::nullopt, {"cowork", "local", "cowork:vm", Scope::card}},
        {"cowork:k2", "cowork", std::nullopt, std::nullopt, {"cowork", "local", "k2", Scope::provider}},
        {"g1", "gemini", "ignored", std::nullopt, {"gemini", "local", "g1", Scope::card}},
    };
    for (const Case& c : cases) {
        SessionSnapshot session(std::nullopt, TorvelClock([] { return TimePoint{}; }));
        session.source = c.source;
        session.providerSessionId = c.providerId;
        session.remoteHostId = c.remoteHost;
        EXPECT_EQ(panelConversationIdentity(c.sessionId, session), c.identity) << c.sessionId << " " << c.source;
    }
}
