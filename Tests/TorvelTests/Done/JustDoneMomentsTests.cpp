/*
 * Runs two JustDoneMoments over the same changing cards and requires them to agree after each
 * step. One is given the card revisions and can follow the cards that moved; the other gets a null
 * pointer and looks at every card. A step changes the cards, the revisions are settled, then both
 * observe at the same time and run their scheduled ends before they are compared. The steps build
 * on one another, so their order and their clock shifts matter.
 */
#include "Support/CardsWithRevisions.h"
#include "Torvel/Done/JustDoneMoments.h"

#include "TorvelCore/Organization/Presentation/PanelPresentation.h"
#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Support/TorvelClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace torvel {
namespace {

// Moments fed the same cards as another, and their ends of moment run when the test says.
class Moments {
public:
    // The flag is held by reference, so a step that flips it is seen by both instances at once.
    // The callbacks capture this, so the object has to stay where it was built.
    Moments(const CardRevisions* revisions, const bool& listOnScreen) : listOnScreen(listOnScreen) {
        JustDoneMoments::Host host;
        host.listOnScreen = [this] { return this->listOnScreen; };
        host.hiddenIds = [] { return JustDoneMoments::Ids{}; };
        host.engagedIds = [] { return JustDoneMoments::Ids{}; };
        host.drawableGroups = [] { return std::vector<PanelGroup>{}; };
        // The requested delay is dropped and the work is kept, so no timer runs and the test
        // decides when a moment may end.
        host.schedule = [this](double, std::function<void()> work) { scheduled.push_back(std::move(work)); };
        host.revisions = revisions;
        moments = std::make_unique<JustDoneMoments>(std::move(host));
    }

    void runMomentEnds() {
        // The list is emptied before the work runs, because that work may schedule more. New
        // entries wait for the next call instead of changing the vector under the loop.
        for (const auto& work : std::exchange(scheduled, {})) work();
    }

    const bool& listOnScreen;
    std::vector<std::function<void()>> scheduled;
    std::unique_ptr<JustDoneMoments> moments;
};

// The cards, closed by their exit as the liveness passes close them.
struct Cards : testing::CardsWithRevisions {
    // Its process exited `stirredAgo` seconds after its last sign of activity: sealed done.
    void close(const std::string& id, double stirredAgo) {
        SessionSnapshot& card = write(id);
        card.status = AgentActivity::idle;
        card.turnEndSeen = true;
        card.exitSealed = true;
        // The age of the last stir decides whether the close has settled. In the steps below a
        // stir 1 s old is still settling, while one 6 s or 10 s old counts as done.
        card.lastStirAt = addingSeconds(now, -stirredAgo);
    }

    bool listOnScreen = false;
};

void expectSameMoments(const JustDoneMoments& followed, const JustDoneMoments& walked,
                       const JustDoneMoments::Sessions& cards, const std::string& step) {
    EXPECT_EQ(followed.sessionIds(), walked.sessionIds()) << step;
    EXPECT_EQ(followed.seatIds(), walked.seatIds()) << step;
    EXPECT_EQ(followed.seatOrder(), walked.seatOrder()) << step;
    EXPECT_EQ(followed.momentTokens(), walked.momentTokens()) << step;
    EXPECT_EQ(followed.arrivingIds(), walked.arrivingIds()) << step;
    EXPECT_EQ(followed.returningIds(), walked.returningIds()) << step;
    EXPECT_EQ(followed.holds(), walked.holds()) << step;
    EXPECT_EQ(followed.heldTabs(), walked.heldTabs()) << step;
    EXPECT_EQ(followed.moveToken(), walked.moveToken()) << step;
    // Every card is asked, including those without a moment, so a start time left behind in one
    // instance would show.
    for (const auto& [id, card] : cards) EXPECT_EQ(followed.since(id), walked.since(id)) << step << ": " << id;
}

TEST(JustDoneMomentsTests, momentsFollowingTheMovedCardsEqualMomentsThatLookAtEveryCard) {
    struct Step {
        const char* name;
        std::function<void(Cards&)> change;
        // The moments seen after the step, when it is worth saying.
        JustDoneMoments::Ids justDone;
    };
    const std::vector<Step> steps = {
        {"cards come, one already done",
         [](Cards& cards) {
             // d is already done when first observed and so gets no moment; e, which later arrives
             // done, is treated the same way.
             for (const char* id : {"a", "b", "c", "d"}) cards.arrive(id);
             cards.map.at("d").manuallyDone = true;
         },
         {}},
        {"a card marked done", [](Cards& cards) { cards.write("a").manuallyDone = true; }, {"a"}},
        {"a card closed by its exit a second after its last stir", [](Cards& cards) { cards.close("b", 1); }, {"a"}},
        {"time passes past the close settle", [](Cards& cards) { cards.now = addingSeconds(cards.now, 5); }, {"a", "b"}},
        {"the list comes on screen and a card is closed", [](Cards& cards) {
             cards.listOnScreen = true;
             cards.close("c", 10);
         }, {"a", "b", "c"}},
        {"a card unmarked", [](Cards& cards) { cards.write("a").manuallyDone = false; }, {"b", "c"}},
        {"a new card comes done", [](Cards& cards) { cards.arrive("e").manuallyDone = true; }, {"b", "c"}},
        {"a card archived and asking", [](Cards& cards) {
             SessionSnapshot& card = cards.write("c");
             card.archived = true;
             card.status = AgentActivity::needsInput;
         }, {"b"}},
        {"a card removed", [](Cards& cards) { cards.remove("c"); }, {"b"}},
        {"a card marked again later", [](Cards& cards) {
             // This is 35 s after the first mark. At the later jump of window minus 10 s, a is
             // that old and stays, while b, whose moment began 5 s in at the latest, is at least
             // window plus 20 s old and goes.
             cards.now = addingSeconds(cards.now, 30);
             cards.write("a").manuallyDone = true;
         }, {"a", "b"}},
        {"the list leaves the screen and every card is marked", [](Cards& cards) {
             cards.listOnScreen = false;
             // The marks below are written straight into the map, so all cards are bumped first to
             // let the following instance see them. No moment is added, because the remaining
             // cards were done already.
             cards.revisions.bumpAll();
             for (auto& [id, card] : cards.map) card.manuallyDone = true;
         }, {"a", "b"}},
        {"time passes past the first moment's window",
         [](Cards& cards) { cards.now = addingSeconds(cards.now, JustDone::window - 10); }, {"a"}},
        {"time passes past every window", [](Cards& cards) { cards.now = addingSeconds(cards.now, 60); }, {}},
        {"a card goes back to work", [](Cards& cards) {
             // Taking d back to work ends its done state, so the close in the next step counts as
             // a new finish.
             SessionSnapshot& card = cards.write("d");
             card.manuallyDone = false;
             card.status = AgentActivity::working;
         }, {}},
        {"the card is closed and left settling", [](Cards& cards) { cards.close("d", 0); }, {}},
        {"more writes than are remembered while the settle runs out", [](Cards& cards) {
             // The loop makes recentCapacity + 1 writes, one more than is remembered. The
             // following instance must still find d, which is not written in this step and becomes
             // done through the passing of time alone.
             for (std::size_t move = 0; move <= CardRevisions::recentCapacity; ++move) cards.write("e");
             cards.map.at("e").manuallyDone = false;
             cards.now = addingSeconds(cards.now, 6);
         }, {"d"}},
    };

    // Declared before both instances, which keep a reference and a pointer into it, so it is
    // destroyed after them.
    Cards cards;
    Moments followed(&cards.revisions, cards.listOnScreen);
    Moments walked(nullptr, cards.listOnScreen);
    for (const Step& step : steps) {
        step.change(cards);
        cards.revisions.settle();
        for (Moments* each : {&followed, &walked}) {
            each->moments->observe(cards.map, PanelPresentation::isPresentedDone, cards.now, true);
            // The ends run at once, whatever delay was asked for. Cards whose window is still open
            // must survive that, as the expected sets show.
            each->runMomentEnds();
        }
        expectSameMoments(*followed.moments, *walked.moments, cards.map, step.name);
        // Checking one instance is enough, since the comparison above has already required the
        // other to equal it.
        EXPECT_EQ(walked.moments->sessionIds(), step.justDone) << step.name;
    }
}

} // namespace
} // namespace torvel
