#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Asks/QuestionJumpDestinationsHost.h"

namespace torvel {

namespace {

class QuestionJumpDestinationsStoreHost final : public QuestionJumpDestinationsHost {
public:
    QuestionJumpDestinationsStoreHost(AppState& store, StoreCards& shared) : store(store), shared(shared) {}

    StoreCards& cards() override { return shared; }
    bool canJumpFromNativeListCard(const std::string& sessionId) const override {
        return store.canJumpFromNativeListCard(sessionId);
    }
    bool codexWaitIsAnsweredInChatGPT(const std::string& sessionId) const override {
        return store.codexWaitIsAnsweredInChatGPT(sessionId);
    }
    std::optional<std::string> visiblePromptId(const IslandSurface& on) const override {
        return store.visiblePromptId(on);
    }
    void recordHoverGate(const std::string& decision, bool hovering, const std::string& detail) override {
        store.recordHoverGate(decision, hovering, detail);
    }

private:
    AppState& store;
    StoreCards& shared;
};

} // namespace

std::unique_ptr<QuestionJumpDestinationsHost> makeQuestionJumpDestinationsHost(AppState& store, StoreCards& cards) {
    return std::make_unique<QuestionJumpDestinationsStoreHost>(store, cards);
}

} // namespace torvel
