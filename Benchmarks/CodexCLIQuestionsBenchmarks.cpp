/*
 * Times how long the Codex question controller takes to say whether a prompt can be answered, with
 * fifty questions open over 200 cards. The controller gets a host that holds cards and a question
 * queue, a service that does nothing, and preferences that are switched on. Questions enter as
 * events sent through the service's callback, the controller projects them, and the benchmark
 * takes one resulting prompt id to ask about. The order matters: factory, then enablement, then
 * events, then the timed loop.
 */
#include "Torvel/Codex/CodexCLIQuestionsController.h"
#include "Torvel/Codex/CodexCLIQuestionsHost.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace torvel;

namespace {

TimePoint at(double seconds) { return timePointFromSecondsSince1970(1'700'000'000 + seconds); }

// 200 Codex cards and nothing else of a store.
class BenchHost final : public CodexCLIQuestionsHost {
public:
    BenchHost() {
        // Time stands still here and in `now` below, so nothing expires or changes order during a
        // run.
        const TorvelClock clock([] { return at(0); });
        for (int index = 0; index < 200; ++index) {
            SessionSnapshot card(at(0), clock);
            card.source = "codex";
            cards.emplace(threadOf(index), card);
        }
    }
    // Zero padding makes the map's text order match the numeric order: index 150 gives
    // 00000150-1111-4111-8111-111111111111, which sorts after index 99. The benchmark relies on
    // this when it picks the last cards.
    static std::string threadOf(int index) {
        char text[37];
        std::snprintf(text, sizeof text, "%08d-1111-4111-8111-111111111111", index);
        return text;
    }

    const std::map<std::string, SessionSnapshot>& sessions() const override { return cards; }
    void setCodexQuestionHeader(const std::string&, const std::optional<std::string>&) override {}
    bool codexAppOwnsCard(const std::string&) const override { return false; }
    void promptInput(const StatusInput&, const std::string&) override {}
    TimePoint now() const override { return at(0); }
    void refreshDerivedState() override {}
    const std::vector<QuestionRequest>& questions() const override { return queue; }
    void enqueueQuestion(QuestionRequest request, const std::optional<std::string>&) override {
        // Kept, unlike most of what the host is told, because `questions` must hand the same
        // requests back to the controller. Removal below does nothing, so the queue never shrinks.
        queue.push_back(std::move(request));
    }
    void removeQuestions(const std::set<std::string>&) override {}
    bool isQuestionDeferred(const std::string&) const override { return false; }
    void deferQuestion(const std::string&) override {}
    void presentFirstQuestion(const std::string&, const std::string&) override {}
    void showNextPending() override {}
    std::optional<std::string> engagedPromptId() const override { return std::nullopt; }
    void markPromptEngaged(const std::string&) override {}
    bool isQuestionDismissed(const std::string&) const override { return false; }
    void restoreQuestionPresentationDismissal(const std::string&) override {}
    void bindDraft(const std::string&, const PromptDraftKey&) override {}
    void unbindDraft(const std::string&) override {}
    void discardDraft(const PromptDraftKey&) override {}
    void aliasNeedsYou(const std::string&, const std::string&) override {}
    void markStanding(const std::string&) override {}
    void playQuestionSound() override {}
    std::optional<CodexQuestionLifecycleEvent> tailBlockingQuestion(const std::string&) const override { return std::nullopt; }
    void jumpToSession(const std::string&) override {}

private:
    std::map<std::string, SessionSnapshot> cards;
    std::vector<QuestionRequest> queue;
};

class SilentService final : public CodexCLIQuestionService {
public:
    void checkConnection() override {}
    void observePendingQuestion(const std::string&, const std::string&) override {}
    // Drops the completion callback without calling it, so an answer submitted through this
    // service would never finish. The benchmark submits none.
    void submit(const std::map<std::string, std::vector<std::string>>&, const CodexCLIRequestIdentity&,
                std::function<void(CodexCLIWriteOutcome)>) override {}
    void abandonPresentation(const CodexCLIRequestIdentity&) override {}
    void disconnect() override {}
};

class SwitchedOn final : public CodexCLIQuestionPreferences {
public:
    // Answers true for any key, so the controller finds its feature on whichever key it asks for.
    bool boolForKey(const std::string&) const override { return true; }
    void set(bool, const std::string&) override {}
};

// The question views ask for every prompt they draw, on every redraw. Goal ≤ 5 µs.
void codexCLIIsInteractiveOver200Cards(benchmark::State& state) {
    BenchHost host;
    // The controller is given a plain pointer to the host, so the host is declared first and
    // outlives it.
    CodexCLIQuestionsController controller(&host, std::make_shared<SwitchedOn>());
    const auto service = std::make_shared<SilentService>();
    // Returns the very object the benchmark holds; with a fresh service per call, events raised on
    // `service` would not reach the controller.
    controller.serviceFactory = [service] { return service; };
    controller.reconcileEnablement();
    const UUID connection = UUID::random();
    // The last cards' threads, so each look-up walks the most cards.
    for (int index = 150; index < 200; ++index) {
        const CodexCLIQuestionItem item{"pick", "", "Which one?", std::nullopt, false, false};
        service->onEvent(CodexCLIQuestionEvent::question(
            {{connection, CodexRequestID::integer(index), BenchHost::threadOf(index), "t1", "c1"}, {item}, true, false}));
    }
    // Indexes 150 to 199 make fifty questions. The check catches events that were dropped, which
    // would otherwise leave the look-up timed over too few.
    if (controller.sessionIDs().size() != 50) state.SkipWithError("the questions were not projected");
    // Takes the greatest prompt id and copies it, so the loop times the question alone and not the
    // search for an id.
    const std::string prompt = controller.sessionIDs().rbegin()->first;
    for (auto _ : state) benchmark::DoNotOptimize(controller.isInteractive(prompt));
}
BENCHMARK(codexCLIIsInteractiveOver200Cards);

} // namespace
