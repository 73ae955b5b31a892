/*
 * Drives the Codex CLI questions controller over a test store and a test service, so no real Codex
 * is involved. Input arrives on two paths: connection and question events sent by the service, and
 * rollout events passed straight to the controller. Results are read back from the controller's
 * prompt maps, the store's question queue, the open prompts on each session card and the recorded
 * sounds. Most tests turn the switch on first, since the controller has no service to hear until
 * then. Changing the shared connection id between two questions is how a test plays a re-delivery.
 */
#include "Torvel/Codex/CodexCLIQuestionsController.h"
#include "Torvel/Store/Hosts/Codex/CodexCLIQuestionsStoreHost.h"
#include "Torvel/Store/Asks/PendingAsks.h"
#include "Torvel/Store/Asks/SurfaceRules.h"
#include "Torvel/Store/StoreServices.h"
#include "Torvel/Transcripts/TranscriptQuestions.h"
#include "TorvelTests/Codex/CodexCLIQuestionsTestService.h"
#include "TorvelTests/Store/AppStateTestStore.h"
#include "Support/TemporaryFolder.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::CodexCLIQuestionsTestService;
using Event = CodexCLIQuestionEvent;
using State = CodexCLIConnectionState;

// The switch, in memory.
class SwitchPreferences final : public CodexCLIQuestionPreferences {
public:
    // The key is ignored, so one flag stands for the whole store of settings. Flipping it tells
    // nobody: the controller acts on the new value only when reconcileEnablement runs.
    bool on = false;
    bool boolForKey(const std::string&) const override { return on; }
    void set(bool value, const std::string&) override { on = value; }
};

// Without labels the options stay unset, which is how a free-text question is made; an empty list
// would instead give a set but empty option list. Each label also gets a description, so "A"
// becomes the pair "A" and "A it".
CodexCLIQuestionItem item(std::string id, std::string question, std::optional<std::vector<std::string>> labels,
                          bool isSecret = false) {
    CodexCLIQuestionItem made{std::move(id), "Header", std::move(question), std::nullopt, false, isSecret};
    if (labels) {
        made.options.emplace();
        for (const std::string& label : *labels) made.options->push_back({label, label + " it"});
    }
    return made;
}

class CodexCLIQuestionsControllerTest : public ::testing::Test {
protected:
    // Declaration order matters for these members: the store reference needs the fixture, the host
    // needs the store, and the controller needs the host and the preferences. Destruction runs in
    // reverse, so the controller goes before what it points to.
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    CodexCLIQuestionsStoreHost host{store};
    std::shared_ptr<SwitchPreferences> preferences = std::make_shared<SwitchPreferences>();
    CodexCLIQuestionsController controller{&host, preferences};
    // Held here as well as by the controller, so a test can still read its counters and send
    // events after the controller has dropped it. The factory hands out this same object every
    // time, so the counters add up across switching off and on.
    std::shared_ptr<CodexCLIQuestionsTestService> service = std::make_shared<CodexCLIQuestionsTestService>();
    int servicesMade = 0;
    std::vector<std::string> jumps;
    // Goes into the identity of every question built afterwards. A new value makes the same
    // thread, turn and item arrive under another identity, as after a reconnect.
    UUID connection = UUID::random();

    // The factory has to be in place before the first reconcile with the switch on, because that
    // call builds the service. The store gets a plain pointer to the controller, which it does not
    // own.
    void SetUp() override {
        controller.serviceFactory = [this] {
            ++servicesMade;
            return service;
        };
        controller.jumpToSession = [this](const std::string& id) { jumps.push_back(id); };
        store.services().codexCLIQuestionsController = &controller;
    }
    // The controller is destroyed before the store in the fixture, so the pointer is cleared
    // first; otherwise the store would hold a dangling pointer while it is torn down.
    void TearDown() override { store.services().codexCLIQuestionsController = nullptr; }

    // Reconciling comes before the event because it makes the controller take up the service. The
    // connected event then makes later questions answerable; the switch alone does not do that.
    void switchOn() {
        preferences->on = true;
        controller.reconcileEnablement();
        service->send(Event::connection(State::connected));
    }
    // Without a thread, the card can only match a thread named like its own id. With one it claims
    // that thread under any id: codexCard("zz", "T") claims T. The result is a reference into the
    // store, so changes made through it take effect there.
    SessionSnapshot& codexCard(const std::string& id, std::optional<std::string> thread = std::nullopt) {
        SessionSnapshot& card = fixture.addCard(id);
        card.source = "codex";
        card.providerSessionId = std::move(thread);
        return card;
    }
    // An empty item list is replaced by one default question with the options A and B, so a
    // request that really has no questions must be cleared after this returns. Thread, turn and
    // item say which question it is; connection and request number say which delivery.
    CodexCLIQuestion question(const std::string& thread = "T", const std::string& turn = "t1",
                              const std::string& itemID = "c1", std::int64_t request = 1,
                              std::vector<CodexCLIQuestionItem> items = {}) {
        if (items.empty()) items.push_back(item("pick", "Which one?", std::vector<std::string>{"A", "B"}));
        return CodexCLIQuestion{{connection, CodexRequestID::integer(request), thread, turn, itemID}, std::move(items), true,
                                false};
    }
    void ask(const CodexCLIQuestion& asked) { service->send(Event::question(asked)); }

    // Keeps the queue's order, which the re-delivery test relies on to see that a replacement
    // takes the old place.
    std::vector<std::string> queuedIds() const {
        std::vector<std::string> ids;
        for (const QuestionRequest& queued : store.questions()) ids.push_back(queued.promptId);
        return ids;
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a wrong
    // count the test goes on, so an empty map gives an empty string instead of reading begin() of
    // nothing.
    std::string onlyPrompt() const {
        EXPECT_EQ(controller.requests().size(), 1u);
        return controller.requests().empty() ? std::string() : controller.requests().begin()->first;
    }
    // Looks at the card's own list, which is separate from the store's queue: a prompt can leave
    // the queue and stay open here while Codex has not resolved it. An unknown card id throws from
    // at().
    bool promptOpen(const std::string& card, const std::string& promptID) const {
        const std::vector<OpenPrompt>& prompts = store.sessionMap().at(card).openPrompts;
        return std::any_of(prompts.begin(), prompts.end(), [&](const OpenPrompt& prompt) { return prompt.id == promptID; });
    }
    // Question sounds are recorded under this event name, so the count shows whether a duplicate,
    // a re-delivery or a catch-up read made noise.
    std::size_t questionSounds() const { return std::count(fixture.sounds.begin(), fixture.sounds.end(), "PermissionRequest"); }
};

// ===== The switch and the connection

TEST_F(CodexCLIQuestionsControllerTest, theSwitchStartsChecksAndStopsTheService) {
    controller.reconcileEnablement();
    controller.checkConnection();
    EXPECT_EQ(servicesMade, 0) << "off: nothing is built, not even by a check";

    preferences->on = true;
    // The first call builds the service and makes one check by itself, so the count is already 1
    // before checkConnection is called and 2 after it.
    controller.reconcileEnablement();
    controller.reconcileEnablement();
    EXPECT_EQ(servicesMade, 1);
    EXPECT_EQ(service->checks, 1) << "reconciling an unchanged switch does nothing";
    controller.checkConnection();
    EXPECT_EQ(servicesMade, 1) << "a check reuses the service";
    EXPECT_EQ(service->checks, 2);

    for (const State state : {State::connecting, State::connected, State::unavailable, State::connected}) {
        service->send(Event::connection(state));
        EXPECT_EQ(controller.connectionState(), state);
    }

    codexCard("T");
    ask(question());
    const std::string prompt = onlyPrompt();
    preferences->on = false;
    controller.reconcileEnablement();
    EXPECT_EQ(service->disconnects, 1);
    EXPECT_FALSE(controller.hasService());
    EXPECT_EQ(controller.connectionState(), State::disconnected);
    EXPECT_FALSE(controller.isInteractive(prompt)) << "switched off, the card stays but cannot be answered";
    EXPECT_EQ(queuedIds(), std::vector<std::string>{prompt});
    // The test still holds the service, so this event really is sent. A controller that kept
    // listening after the switch went off would show connected here.
    service->send(Event::connection(State::connected));
    EXPECT_EQ(controller.connectionState(), State::disconnected) << "a dropped service is no longer heard";
}

TEST_F(CodexCLIQuestionsControllerTest, startMakesOneControllerOverTheSharedSwitch) {
    const testing::TemporaryFolder folder;
    // The override is static and would outlive this test, so the earlier value is kept and put
    // back at the end. In between, the switch is stored in a file in the temporary folder, not in
    // the user's settings.
    const std::shared_ptr<UserDefaults> saved = SettingsStore::defaultsOverride();
    const std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(folder.path() + "/settings.json");
    SettingsStore::setDefaultsOverride(defaults);
    CodexCLIQuestionsController& made = store.startCodexCLIQuestions();
    EXPECT_EQ(&store.startCodexCLIQuestions(), &made);
    EXPECT_EQ(store.services().codexCLIQuestionsController, &made);
    EXPECT_FALSE(made.enabled()) << "off by default";
    // Written through the controller and read back by the literal key. This pins both that the two
    // share one settings object and the stored name, which cannot change without losing a saved
    // choice.
    made.defaults->set(true, CodexCLIQuestionPreferences::enabledKey);
    EXPECT_TRUE(defaults->boolForKey("codexCLIAnswersEnabled"));
    EXPECT_NE(made.socketPath.find("/app-server-control/app-server-control.sock"), std::string::npos);
    // Replaced before reconciling, because reconciling with the switch on builds a service from
    // whatever factory is set at that moment.
    made.serviceFactory = [this] { return service; };
    made.reconcileEnablement();
    EXPECT_TRUE(made.enabled());
    EXPECT_EQ(service->checks, 1);
    made.shutdown();
    SettingsStore::setDefaultsOverride(saved);
    // Starting the questions put the store's own controller into the services, so the fixture's
    // pointer is restored for TearDown.
    store.services().codexCLIQuestionsController = &controller;
}

// ===== Questions on their cards

TEST_F(CodexCLIQuestionsControllerTest, aQuestionLandsOnItsThreadsCardOnceWithOneSound) {
    switchOn();
    codexCard("T");
    const CodexCLIQuestion asked = question();
    ask(asked);
    // The second delivery has the same identity in every part, so it must add no request, no queue
    // entry and no sound.
    ask(asked);
    const std::string prompt = onlyPrompt();
    EXPECT_TRUE(prompt.starts_with("codex-cli-question:"));
    ASSERT_EQ(queuedIds(), std::vector<std::string>{prompt});

    const QuestionRequest& queued = store.questions().front();
    EXPECT_TRUE(queued.isCodexCLI());
    EXPECT_EQ(queued.event.sessionId, "T");
    EXPECT_EQ(queued.event.toolUseId, "c1");
    EXPECT_EQ(queued.question.question, "Which one?");
    EXPECT_EQ(queued.question.options, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(queued.question.descriptions, (std::vector<std::string>{"A it", "B it"}));
    ASSERT_TRUE(queued.askUserQuestionState);
    // The answer key is the item's id, not its text. Submitted answers are keyed the same way, as
    // in {"pick", {"A"}}.
    EXPECT_EQ(queued.askUserQuestionState->items.front().answerKey, "pick");
    EXPECT_FALSE(queued.askUserQuestionState->items.front().allowsOther);

    EXPECT_TRUE(promptOpen("T", prompt));
    EXPECT_TRUE(store.sessionMap().at("T").isWaitingOnQuestion());
    // The card shows the question's text here, not the item's "Header" field.
    EXPECT_EQ(store.sessionMap().at("T").codexQuestionHeader, "Which one?");
    EXPECT_EQ(questionSounds(), 1u);
    EXPECT_TRUE(controller.isInteractive(prompt));
    EXPECT_TRUE(controller.hasUsableQuestion("T"));
    EXPECT_TRUE(controller.ownsSession("T"));
    // Each id in the key is preceded by its length: "1:T", "2:t1" and "2:c1" joined give
    // "1:T2:t12:c1". The lengths keep different ids from running together into one key. Connection
    // and request number are left out, so a draft is found again after a re-delivery.
    EXPECT_EQ(store.promptDrafts().key(prompt), (PromptDraftKey{"T", "question", "codex-cli:1:T2:t12:c1"}));

    store.dismissQuestionPrompt(prompt);
    EXPECT_FALSE(controller.hasUsableQuestion("T")) << "a dismissed question is no usable one";
}

TEST_F(CodexCLIQuestionsControllerTest, whichCardMayShowAThreadsQuestions) {
    switchOn();
    // The card whose id sorts first wins among those that claim the thread.
    codexCard("zz", "T");
    codexCard("T");
    fixture.addCard("Ta").providerSessionId = "U";      // not a Codex card
    codexCard("codexapp:V");                             // the desktop app's own card
    SessionSnapshot& app = codexCard("w", "W");          // a card the desktop app owns
    app.termBundleId = "com.openai.codex";
    SessionSnapshot& guessed = codexCard("x", "X");      // a guess of the app's bundle owns nothing
    guessed.termBundleId = "com.openai.codex";
    guessed.codexAppBundleIsProcessGuess = true;

    // Five requests arrive, but only T and X have a card that may show them. The others are still
    // kept as requests, which lets U find its card later.
    for (const std::string thread : {"T", "U", "V", "W", "X"}) ask(question(thread, "t1", "c-" + thread));
    std::map<std::string, std::string> landed;
    // One map goes from prompt to card and the other from prompt to request; joining them on the
    // prompt gives thread to card, which does not depend on generated prompt ids.
    for (const auto& [prompt, card] : controller.sessionIDs()) landed[controller.requests().at(prompt).identity.threadID] = card;
    EXPECT_EQ(landed, (std::map<std::string, std::string>{{"T", "T"}, {"X", "x"}}));

    // Resuming is refused only where a desktop app card holds the thread. A thread with no card at
    // all may be resumed, and so may X, whose app bundle is only a guess.
    EXPECT_TRUE(controller.canResumeThread("T"));
    EXPECT_TRUE(controller.canResumeThread("unknown"));
    EXPECT_FALSE(controller.canResumeThread("V"));
    EXPECT_FALSE(controller.canResumeThread("W"));
    EXPECT_TRUE(controller.canResumeThread("X"));

    // A card that comes later picks its waiting question up at the next projection.
    codexCard("u", "U");
    // Adding a card does not project by itself. After this call U joins T and X, which makes
    // three.
    controller.projectPendingQuestions();
    EXPECT_EQ(controller.sessionIDs().size(), 3u);
}

TEST_F(CodexCLIQuestionsControllerTest, aRequestWithoutQuestionsIsNeverShown) {
    switchOn();
    codexCard("T");
    CodexCLIQuestion empty = question();
    // Cleared after building, because question() fills an empty list with its default item. The
    // request is still tracked below, but gets neither a card nor a queue entry.
    empty.questions.clear();
    ask(empty);
    EXPECT_EQ(controller.requests().size(), 1u);
    EXPECT_TRUE(controller.sessionIDs().empty());
    EXPECT_TRUE(store.questions().empty());
}

TEST_F(CodexCLIQuestionsControllerTest, aRedeliveredQuestionTakesTheOldCardsPlaceAndState) {
    switchOn();
    codexCard("T");
    codexCard("S");
    ask(question("S", "t0", "c0", 1));
    // T comes second, so its prompt stands at the back of the queue. The card has to be looked up
    // by name, since with two requests onlyPrompt would fail.
    ask(question("T", "t1", "c1", 2));
    std::string old;
    for (const auto& [prompt, card] : controller.sessionIDs()) {
        if (card == "T") old = prompt;
    }
    // Dismissal, engagement and draft are three separate states kept under the prompt id, and each
    // has to move to the new id. Dismissing does not take the prompt out of the queue, as the
    // check on back() shows.
    store.dismissQuestionPrompt(old);
    store.pendingAsks().markPromptEngaged(old);
    store.promptDrafts().save(PromptDraft{"half typed", {}, 0}, old);
    ASSERT_EQ(queuedIds().back(), old);

    service->send(Event::connection(State::unavailable));
    EXPECT_FALSE(controller.isInteractive(old));
    service->send(Event::connection(State::connected));
    connection = UUID::random();
    // Connection and request number are new, while T, t1 and c1 are the same. Those three make it
    // the old question again rather than a third one.
    ask(question("T", "t1", "c1", 7));

    std::string fresh;
    for (const auto& [prompt, card] : controller.sessionIDs()) {
        if (card == "T") fresh = prompt;
    }
    ASSERT_NE(fresh, old);
    EXPECT_FALSE(controller.requests().contains(old));
    EXPECT_EQ(queuedIds().size(), 2u);
    EXPECT_EQ(queuedIds().back(), fresh) << "the new card sits where the old one was";
    EXPECT_TRUE(controller.isInteractive(fresh));
    EXPECT_EQ(store.engagedPromptId(), fresh);
    EXPECT_TRUE(store.dismissedQuestionPromptIds().contains(fresh));
    EXPECT_FALSE(promptOpen("T", old));
    EXPECT_TRUE(promptOpen("T", fresh));
    EXPECT_EQ(store.promptDrafts().draft(fresh)->text, "half typed") << "the draft follows thread, turn and item";
    EXPECT_EQ(questionSounds(), 2u) << "one sound per question, none for the re-delivery";

    // The old identity is retired: it never comes back.
    connection = controller.requests().at(fresh).identity.connectionID;
    ask(question("T", "t1", "c1", 2));
    EXPECT_EQ(controller.requests().size(), 2u);
}

TEST_F(CodexCLIQuestionsControllerTest, aDeferredOldCardLeavesItsReplacementDeferred) {
    switchOn();
    codexCard("T");
    // The list has to be open before the question arrives, because that is what puts the prompt
    // into the deferred set.
    store.setSurface(IslandSurface::sessionList());
    ask(question());
    const std::string old = onlyPrompt();
    ASSERT_TRUE(store.surfaceRules().deferredQuestionPromptIds().contains(old)) << "the open list holds the question back";
    connection = UUID::random();
    ask(question("T", "t1", "c1", 9));
    const std::string fresh = onlyPrompt();
    // Comparing the whole set shows both halves of the move: the old id has left and the new one
    // has come in.
    EXPECT_EQ(store.surfaceRules().deferredQuestionPromptIds(), std::set<std::string>{fresh});
}

TEST_F(CodexCLIQuestionsControllerTest, aSecretQuestionKeepsNoDraft) {
    switchOn();
    codexCard("T");
    // Built from the same thread, turn and item as the question below, so the text saved under
    // "earlier" is a draft for that very question. The secret question must get no draft key and
    // must also remove the text already saved.
    const PromptDraftKey key{"T", "question", PromptDraftKey::nativeCodexDiscriminator("T", "t1", "c1")};
    store.promptDrafts().bind("earlier", key);
    store.promptDrafts().save(PromptDraft{"hunter2", {}, 0}, "earlier");
    ask(question("T", "t1", "c1", 1, {item("pw", "Password?", std::nullopt, true)}));
    const std::string prompt = onlyPrompt();
    EXPECT_FALSE(store.promptDrafts().key(prompt));
    EXPECT_FALSE(store.promptDrafts().draft("earlier"));
    EXPECT_TRUE(store.questions().front().question.isSecret);
}

// ===== Answers

TEST_F(CodexCLIQuestionsControllerTest, anAnswerIsWrittenOnceAndEndsWhenCodexResolvesIt) {
    switchOn();
    codexCard("T");
    ask(question());
    const std::string prompt = onlyPrompt();
    store.codexCLISubmit({{"pick", {"A"}}}, prompt);
    store.codexCLISubmit({{"pick", {"B"}}}, prompt);
    ASSERT_EQ(service->submissions.size(), 1u) << "a second submit while the first is in flight does nothing";
    EXPECT_EQ(service->submissions[0].answers, (QuestionResolution::Answers{{"pick", {"A"}}}));
    EXPECT_EQ(service->submissions[0].identity, controller.requests().at(prompt).identity);
    EXPECT_TRUE(controller.submittingPromptIDs().contains(prompt));

    // Written only means the answer went out. The prompt stays in flight and the card stays queued
    // until the resolved event for the same identity arrives, and only that clears the request,
    // the queue and the card.
    service->submissions[0].completion(CodexCLIWriteOutcome::written);
    EXPECT_TRUE(controller.submittingPromptIDs().contains(prompt)) << "waiting for confirmation";
    EXPECT_EQ(queuedIds(), std::vector<std::string>{prompt});

    service->send(Event::resolved(service->submissions[0].identity));
    EXPECT_TRUE(controller.requests().empty());
    EXPECT_TRUE(controller.submittingPromptIDs().empty());
    EXPECT_TRUE(store.questions().empty());
    EXPECT_FALSE(promptOpen("T", prompt));
    EXPECT_FALSE(store.sessionMap().at("T").isWaitingOnQuestion());
    EXPECT_EQ(store.sessionMap().at("T").codexQuestionHeader, std::nullopt);
}

TEST_F(CodexCLIQuestionsControllerTest, anUncertainWriteLeavesTheCardWithoutAnswerControls) {
    switchOn();
    using Service = CodexCLIQuestionsTestService;
    struct Case {
        const char* name;
        std::function<void(Service&)> afterSubmit;
    };
    // All four endings lead to the same state, even a failure before the write. The last two first
    // reach written and then lose the confirmation: one through the connection as a whole, the
    // other through an event that names this one request.
    const std::vector<Case> cases{
        {"failed before write", [](Service& peer) { peer.submissions[0].completion(CodexCLIWriteOutcome::failedBeforeWrite); }},
        {"delivery uncertain", [](Service& peer) { peer.submissions[0].completion(CodexCLIWriteOutcome::deliveryUncertain); }},
        {"written, then the connection drops",
         [](Service& peer) {
             peer.submissions[0].completion(CodexCLIWriteOutcome::written);
             peer.send(Event::connection(State::unavailable));
         }},
        {"written, then the capability is lost",
         [](Service& peer) {
             peer.submissions[0].completion(CodexCLIWriteOutcome::written);
             peer.send(Event::capabilityLost(peer.submissions[0].identity));
         }},
    };
    for (const Case& each : cases) {
        connection = UUID::random();
        const std::string card = std::string("T-") + each.name;
        codexCard(card);
        // Demoted cards from earlier cases stay, so the prompt is found by its card instead of
        // with onlyPrompt. The submissions are emptied so that index 0 is this case's own.
        service->submissions.clear();
        ask(question(card));
        std::string prompt;
        for (const auto& [id, projected] : controller.sessionIDs()) {
            if (projected == card) prompt = id;
        }
        store.codexCLISubmit({{"pick", {"A"}}}, prompt);
        each.afterSubmit(*service);
        EXPECT_TRUE(controller.deliveryUncertainPromptIDs().contains(prompt)) << each.name;
        EXPECT_FALSE(controller.submittingPromptIDs().contains(prompt)) << each.name;
        EXPECT_FALSE(controller.isInteractive(prompt)) << each.name;
        EXPECT_TRUE(promptOpen(card, prompt)) << each.name << ": the card stays";
        store.codexCLISubmit({{"pick", {"A"}}}, prompt);
        EXPECT_EQ(service->submissions.size(), 1u) << each.name << ": a demoted card takes no answer";
        // The dropped-connection case leaves the service unavailable, and the next case needs a
        // connected one to submit its answer.
        service->send(Event::connection(State::connected));
    }
}

TEST_F(CodexCLIQuestionsControllerTest, aLateWriteOutcomeOfAReplacedQuestionIsIgnored) {
    switchOn();
    codexCard("T");
    ask(question());
    const std::string old = onlyPrompt();
    store.codexCLISubmit({{"pick", {"A"}}}, old);
    connection = UUID::random();
    ask(question("T", "t1", "c1", 3));
    const std::string fresh = onlyPrompt();
    // The completion belongs to the delivery that was answered. Applied by thread or card instead,
    // it would take the answer controls from the new prompt, which nobody has answered yet.
    service->submissions[0].completion(CodexCLIWriteOutcome::failedBeforeWrite);
    EXPECT_TRUE(controller.deliveryUncertainPromptIDs().empty());
    EXPECT_TRUE(controller.isInteractive(fresh));
}

TEST_F(CodexCLIQuestionsControllerTest, returnToCodexWithdrawsTheCardAndJumpsToTheSession) {
    switchOn();
    codexCard("T");
    ask(question());
    const std::string prompt = onlyPrompt();
    store.codexCLIReturnToCodex(prompt);
    // The request is still in the controller after the return; it is only marked so that the card
    // cannot be answered any more.
    EXPECT_EQ(service->abandoned, std::vector<CodexCLIRequestIdentity>{controller.requests().at(prompt).identity});
    EXPECT_TRUE(store.questions().empty());
    EXPECT_EQ(jumps, std::vector<std::string>{"T"});
    EXPECT_FALSE(controller.isInteractive(prompt));
    EXPECT_TRUE(promptOpen("T", prompt)) << "the card still waits until Codex resolves the request";

    // From the old card of a re-delivered question whose new prompt has no card yet.
    connection = UUID::random();
    SessionSnapshot removed = store.sessionMap().at("T");
    // The card is removed before the question comes again, so the new prompt has nowhere to land.
    // The old prompt id must then lead both to the new request, which is abandoned, and to session
    // T, where the jump goes.
    StoreCore::Sessions cards = store.sessionMap();
    cards.erase("T");
    store.setSessions(cards);
    ask(question("T", "t1", "c1", 4));
    EXPECT_EQ(controller.sessionIDs().size(), 0u);
    store.codexCLIReturnToCodex(prompt);
    EXPECT_EQ(service->abandoned.size(), 2u) << "the new prompt is abandoned";
    EXPECT_EQ(jumps, (std::vector<std::string>{"T", "T"})) << "the jump goes to the old card's session";
    EXPECT_TRUE(store.questions().empty());

    // An id the controller has never seen causes no jump.
    store.codexCLIReturnToCodex("unknown");
    EXPECT_EQ(jumps.size(), 2u);
}

// ===== Rollout questions

TEST_F(CodexCLIQuestionsControllerTest, aQuestionSeenInTheRolloutFirstIsTakenOverByTheSocket) {
    switchOn();
    codexCard("T");
    // The third argument marks a catch-up read, which makes no sound. The last names the call that
    // a prompt already opened by the store stands for, or nothing, as here.
    controller.receiveRolloutEvents({CodexQuestionLifecycleEvent::pending("c1", {CodexQuestion{std::nullopt, std::nullopt, "Which one?", {}}}, "t1")},
                                    "T", false, std::nullopt);
    EXPECT_EQ(service->observed, (std::vector<std::pair<std::string, std::string>>{{"T", "c1"}}));
    ASSERT_TRUE(store.sessionMap().at("T").isWaitingOnQuestion()) << "the wait opens a prompt on the card";
    const std::vector<OpenPrompt> waits = store.sessionMap().at("T").openPrompts;
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_TRUE(waits[0].id.starts_with("codex-cli-rollout:"));
    EXPECT_TRUE(store.questions().empty()) << "a wait cannot be answered from the panel";
    EXPECT_EQ(questionSounds(), 1u);

    // Same thread, turn and call as the wait, so the socket's prompt replaces it on the card and
    // can be answered from the panel.
    ask(question());
    const std::string prompt = onlyPrompt();
    EXPECT_FALSE(promptOpen("T", waits[0].id));
    EXPECT_TRUE(promptOpen("T", prompt));
    EXPECT_EQ(questionSounds(), 1u) << "the same question sounds once";

    // The socket first, the rollout after: no wait of its own, with agreeing turns only.
    controller.receiveRolloutEvents({CodexQuestionLifecycleEvent::pending("c1", {}, "t1")}, "T", false, std::nullopt);
    EXPECT_EQ(store.sessionMap().at("T").openPrompts.size(), 1u);
    controller.receiveRolloutEvents({CodexQuestionLifecycleEvent::pending("c1", {}, "t2")}, "T", false, std::nullopt);
    EXPECT_EQ(store.sessionMap().at("T").openPrompts.size(), 2u) << "another turn's call is another question";
}

TEST_F(CodexCLIQuestionsControllerTest, rolloutOutputsAndTurnEndsCloseTheirQuestions) {
    switchOn();
    codexCard("T");
    const auto pending = [](const std::string& call, std::optional<std::string> turn) {
        return CodexQuestionLifecycleEvent::pending(call, {}, std::move(turn));
    };
    const auto openCount = [this] { return store.sessionMap().at("T").openPrompts.size(); };

    // The three waits close one at a time: a turn end without an id takes a, the end of t1 takes
    // b, and the output of call c takes c, so the count goes 3, 2, 1, 0.
    controller.receiveRolloutEvents({pending("a", std::nullopt), pending("b", "t1"), pending("c", "t2")}, "T", false,
                                    std::nullopt);
    ASSERT_EQ(openCount(), 3u);
    controller.receiveRolloutEvents({CodexQuestionLifecycleEvent::turnEnded(std::nullopt)}, "T", false, std::nullopt);
    EXPECT_EQ(openCount(), 2u) << "a turn end without turn id ends only waits without one";
    controller.receiveRolloutEvents({CodexQuestionLifecycleEvent::turnEnded("t1")}, "T", false, std::nullopt);
    EXPECT_EQ(openCount(), 1u);
    controller.receiveRolloutEvents({CodexQuestionLifecycleEvent::output("c", true)}, "T", false, std::nullopt);
    EXPECT_EQ(openCount(), 0u);
    EXPECT_EQ(store.sessionMap().at("T").codexQuestionHeader, std::nullopt);

    // A wait of one turn and a socket question of another for one call: the output is ambiguous
    // and changes nothing.
    controller.receiveRolloutEvents({pending("d", "t2")}, "T", false, std::nullopt);
    // An output carries only a call id, no turn. With d open for t2 and for t3 it cannot tell
    // which one was answered, so both stay; a turn end names its turn and can.
    ask(question("T", "t3", "d"));
    ASSERT_EQ(openCount(), 2u);
    controller.receiveRolloutEvents({CodexQuestionLifecycleEvent::output("d", true)}, "T", false, std::nullopt);
    EXPECT_EQ(openCount(), 2u);
    EXPECT_EQ(controller.sessionIDs().size(), 1u);

    // A turn end with its id retires the socket question of that turn too, and no other turn's wait.
    controller.receiveRolloutEvents({CodexQuestionLifecycleEvent::turnEnded("t3")}, "T", false, std::nullopt);
    EXPECT_EQ(openCount(), 1u);
    EXPECT_TRUE(controller.requests().empty());
    EXPECT_TRUE(store.questions().empty());
}

TEST_F(CodexCLIQuestionsControllerTest, theOutputOfAResolvedSocketQuestionStillCountsAsAnsweredByAPerson) {
    switchOn();
    codexCard("T");
    ask(question());
    // A copy, not a reference, because resolving removes the request it is read from.
    const CodexCLIRequestIdentity identity = controller.requests().begin()->second.identity;
    service->send(Event::resolved(identity));
    // An answer by a person clears a failure the card shows.
    const auto fail = [this] { store.sessions().at("T").failure = FailureInfo{"boom", std::nullopt, fixture.now}; };
    fail();
    // The question is already gone from the card, so the controller has to remember call c1 to
    // count this output as a person's answer. The second output finds nothing remembered, and the
    // failure stays.
    controller.receiveRolloutEvents({CodexQuestionLifecycleEvent::output("c1", true)}, "T", false, std::nullopt);
    EXPECT_FALSE(store.sessionMap().at("T").failure);
    fail();
    controller.receiveRolloutEvents({CodexQuestionLifecycleEvent::output("c1", true)}, "T", false, std::nullopt);
    EXPECT_TRUE(store.sessionMap().at("T").failure) << "the resolved call is consumed once";
}

TEST_F(CodexCLIQuestionsControllerTest, aBackfillContinuesTheStoresOwnPromptSilently) {
    codexCard("T");
    const std::string legacy = SessionSnapshot::legacyPromptId(PromptKind::question, "T");
    // Opened before the switch goes on, while the store still raises the session's questions
    // itself. This is the prompt the controller later has to continue instead of adding a second.
    store.promptInput(StatusInput::promptOpened(OpenPrompt{legacy, PromptKind::question, PromptOrigin::socket, fixture.now}), "T");
    switchOn();

    controller.receiveRolloutEvents({CodexQuestionLifecycleEvent::pending("c1", {}, "t1")}, "T", true, "c1");
    EXPECT_EQ(store.sessionMap().at("T").openPrompts.size(), 1u) << "the legacy prompt stands for the wait";
    // The legacy prompt is tied to c1 by the last argument, so c2 opens a wait of its own.
    controller.receiveRolloutEvents({CodexQuestionLifecycleEvent::pending("c2", {}, "t1")}, "T", true, "c1");
    EXPECT_EQ(store.sessionMap().at("T").openPrompts.size(), 2u);
    EXPECT_EQ(questionSounds(), 0u) << "a catch-up read never sounds";

    ask(question());
    EXPECT_FALSE(promptOpen("T", legacy)) << "the socket question takes the legacy prompt over";
    EXPECT_EQ(questionSounds(), 0u) << "the question already waited before";
}

TEST_F(CodexCLIQuestionsControllerTest, rolloutEventsOfOtherCardsOrWhileOffChangeNothing) {
    fixture.addCard("claude").source = "claude";
    codexCard("T");
    for (const std::string card : {"claude", "T", "missing"}) {
        // The switch is never turned on in this test, so even the Codex card T gets no wait, and
        // an id without a card must pass without throwing.
        controller.receiveRolloutEvents({CodexQuestionLifecycleEvent::pending("c1", {}, "t1")}, card, false, std::nullopt);
    }
    EXPECT_TRUE(store.sessionMap().at("T").openPrompts.empty());
    EXPECT_TRUE(store.sessionMap().at("claude").openPrompts.empty());
    EXPECT_FALSE(controller.ownsSession("T")) << "off, the store raises the session's questions itself";
    EXPECT_EQ(questionSounds(), 0u);
}

TEST_F(CodexCLIQuestionsControllerTest, switchingOnSeedsTheQuestionsAlreadyWaitingInTheRollouts) {
    // Two JSON lines: the first sets the turn t1, the second is a call c1 asking for user input.
    // No output follows, so the question still blocks. The call line has no turn id, so the turn
    // has to come from the line before it.
    const std::string rollout =
        R"({"timestamp":"2025-01-31T09:00:00Z","type":"turn_context","payload":{"turn_id":"t1"}})" "\n"
        R"({"timestamp":"2025-01-31T09:00:01Z","type":"response_item","payload":{"type":"function_call","name":"request_user_input","call_id":"c1","arguments":"{\"questions\":[{\"id\":\"pick\",\"question\":\"Which one?\",\"options\":[{\"label\":\"A\"}]}]}"}})" "\n";
    testing::TemporaryFolder folder;
    SessionSnapshot& card = codexCard("T");
    card.transcriptPath = folder.write("rollout.jsonl", rollout);
    const std::string legacy = SessionSnapshot::legacyPromptId(PromptKind::question, "T");
    store.promptInput(StatusInput::promptOpened(OpenPrompt{legacy, PromptKind::question, PromptOrigin::socket, fixture.now}), "T");
    // Guards the checks below: if the reader found no question in the file, the count of one after
    // switching on would still hold, from the legacy prompt alone.
    ASSERT_TRUE(TranscriptQuestions::latestCodexTailQuestionFacts(*store.sessionMap().at("T").transcriptPath)->blockingQuestion);

    switchOn();
    EXPECT_TRUE(controller.ownsSession("T"));
    EXPECT_EQ(store.sessionMap().at("T").openPrompts.size(), 1u) << "the wait continues the legacy prompt";
    ask(question());
    EXPECT_FALSE(promptOpen("T", legacy)) << "the socket question takes the seeded wait over";
    EXPECT_EQ(store.sessionMap().at("T").openPrompts.size(), 1u);
    EXPECT_EQ(questionSounds(), 0u);

    // Off and on again: a card without the legacy prompt open is not seeded.
    preferences->on = false;
    controller.reconcileEnablement();
    preferences->on = true;
    controller.reconcileEnablement();
    // The file still ends in the unanswered call. The one open prompt is the socket question's,
    // which stays on the card through switching off.
    EXPECT_EQ(store.sessionMap().at("T").openPrompts.size(), 1u);
}

} // namespace
} // namespace torvel
