/*
 * Answers what the question jump destinations need to know beyond the shared cards: whether a
 * native list card can be jumped from, where a Codex wait is answered and which prompt a surface
 * shows. It also passes hover gate decisions on to the records.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Claude/ClaudeAgentListLinks.h"
#include "Torvel/CodexAppServer/CodexAppServerWatch.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Asks/ShownAsks.h"
#include "Torvel/Store/Records/Records.h"
#include "Torvel/Store/Asks/QuestionJumpDestinationsHost.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"

namespace torvel {

namespace {

class QuestionJumpDestinationsStoreHost final : public StoreComponentHost<QuestionJumpDestinationsHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    bool canJumpFromNativeListCard(const std::string& sessionId) const override {
        return store.claudeAgentListLinks().canJumpFromNativeListCard(sessionId);
    }
    // Asks the same watch as the question card's adapter does, so the two get their answer from
    // one source.
    bool codexWaitIsAnsweredInChatGPT(const std::string& sessionId) const override {
        return store.codexAppServer().codexWaitIsAnsweredInChatGPT(sessionId);
    }
    // The caller names the surface, which need not be the one the store shows now.
    std::optional<std::string> visiblePromptId(const IslandSurface& on) const override {
        return store.shownAsks().visiblePromptId(on);
    }
    void recordHoverGate(const std::string& decision, bool hovering, const std::string& detail) override {
        store.records().recordHoverGate(decision, hovering, detail);
    }
};

} // namespace

std::unique_ptr<QuestionJumpDestinationsHost> makeQuestionJumpDestinationsHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<QuestionJumpDestinationsStoreHost>(store, cards);
}

} // namespace torvel
