/*
 * Checks how a session snapshot is turned into what a panel shows: whether it counts as done, its
 * word, its circle, its activity and its tabs. Each table row carries a small function that
 * cardWith applies to a fresh snapshot, so a row states only the fields that matter to it. The
 * first tests take the done decision and the word separately, and the last runs derive, which
 * brings them together. A single fixed clock supplies the time throughout, so ages in the rows are
 * exact.
 */
#include "TorvelCore/Organization/Presentation/PanelPresentation.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace torvel {
namespace {

// The function-local static is built on first use and lives until the program ends, so the
// returned reference stays valid for every snapshot made from it.
const TorvelClock& fixedClock() {
    static const TorvelClock clock([] { return timePointFromSecondsSince1970(1'700'000'000); });
    return clock;
}

// Fields that configure leaves alone keep the snapshot's defaults. Several rows below rely on
// this, such as the ones labelled idle that set no status.
SessionSnapshot cardWith(const std::function<void(SessionSnapshot&)>& configure) {
    SessionSnapshot card(std::nullopt, fixedClock());
    configure(card);
    return card;
}

// A finished turn that nothing holds open.
void finishedCleanly(SessionSnapshot& card) {
    card.status = AgentActivity::finishedFlare;
    card.turnEndSeen = true;
}

// If make returned nothing, the idle and finished limit rows would carry no stall and come out as
// pending instead of atLimit.
std::optional<LimitStall> limitStall() {
    return LimitStall::make("rate_limit", "limit hit", std::nullopt, fixedClock()(), LimitStall::Source::transcript);
}

TEST(PanelPresentation, presentsDoneFromAStandingManualDoneOrTheDoneSeal) {
    struct Case {
        const char* label;
        std::function<void(SessionSnapshot&)> configure;
        bool manualStands;
        bool presentedDone;
    };
    // The two expected flags differ on purpose: a session can be presented as done without a
    // manual mark, through the seal of a finished turn. A manual mark that stands is enough by
    // itself, even while working or with a dirty tree.
    const std::vector<Case> cases{
        {"working, marked done", [](SessionSnapshot& c) {
             c.status = AgentActivity::working;
             c.manuallyDone = true;
         }, true, true},
        {"marked done but asking again", [](SessionSnapshot& c) {
             // The mark stays set on the card, but a session that needs input overrules it, so
             // neither check may report done.
             c.status = AgentActivity::needsInput;
             c.manuallyDone = true;
         }, false, false},
        {"idle, marked done, dirty tree", [](SessionSnapshot& c) {
             c.manuallyDone = true;
             c.gitFacts = SessionGitFacts{false, true, 4};
         }, true, true},
        {"finished on a clean pushed tree", [](SessionSnapshot& c) {
             finishedCleanly(c);
             c.gitFacts = SessionGitFacts{true, true, 0};
         }, false, true},
        {"finished with unpushed commits", [](SessionSnapshot& c) {
             // Differs from the row above only in the last git fact, 2 instead of 0, and that
             // alone withholds the seal.
             finishedCleanly(c);
             c.gitFacts = SessionGitFacts{true, true, 2};
         }, false, false},
        {"finished without git facts, sealed by exit", [](SessionSnapshot& c) {
             // With no git facts to judge by, the exit seal is what makes the finish count as
             // done; the next row drops it and is not done.
             finishedCleanly(c);
             c.exitSealed = true;
         }, false, true},
        {"finished without git facts or exit", finishedCleanly, false, false},
        {"working on a clean tree", [](SessionSnapshot& c) {
             // A clean tree does not seal a turn that is still running.
             c.status = AgentActivity::working;
             c.gitFacts = SessionGitFacts{true, false, 0};
         }, false, false},
    };
    for (const Case& c : cases) {
        const SessionSnapshot card = cardWith(c.configure);
        EXPECT_EQ(PanelPresentation::manualDoneStands(card), c.manualStands) << c.label;
        EXPECT_EQ(PanelPresentation::isPresentedDone(card), c.presentedDone) << c.label;
    }
}

// The done decision is passed to word as an argument, not worked out from the card. Rows can
// therefore pair it with any status, such as needsInput with true, to show that it is weighed
// first.
TEST(PanelPresentation, wordFollowsTheFirstRuleThatApplies) {
    struct Case {
        const char* label;
        std::function<void(SessionSnapshot&)> configure;
        bool presentedDone;
        std::optional<PanelTerm> word;
    };
    // The inner lambda copies status and auditDriven because it is called long after this outer
    // call has returned; capturing by reference would leave it reading dead parameters.
    const auto cowork = [](AgentActivity status, bool auditDriven) {
        return [=](SessionSnapshot& c) {
            c.source = "cowork";
            c.coworkAuditDriven = auditDriven;
            c.status = status;
        };
    };
    const auto status = [](AgentActivity activity) { return [=](SessionSnapshot& c) { c.status = activity; }; };
    const std::vector<Case> cases{
        {"presented done wins over an ask", status(AgentActivity::needsInput), true, PanelTerm::done},
        {"presented done wins over a silent cowork card", cowork(AgentActivity::idle, false), true, PanelTerm::done},
        {"working", status(AgentActivity::working), false, PanelTerm::working},
        {"working in the background", status(AgentActivity::workingBackground), false, PanelTerm::working},
        {"asking", status(AgentActivity::needsInput), false, std::nullopt},
        {"finished", status(AgentActivity::finishedFlare), false, PanelTerm::pending},
        {"idle", status(AgentActivity::idle), false, PanelTerm::pending},
        {"idle at the usage limit", [](SessionSnapshot& c) { c.limitStall = limitStall(); }, false,
         PanelTerm::atLimit},
        {"finished at the usage limit", [](SessionSnapshot& c) {
             c.status = AgentActivity::finishedFlare;
             c.limitStall = limitStall();
         }, false, PanelTerm::atLimit},
        {"working through a limit stall", [](SessionSnapshot& c) {
             // Work in progress outranks the stall, whereas the finished row above gives way to
             // it.
             c.status = AgentActivity::working;
             c.limitStall = limitStall();
         }, false, PanelTerm::working},
        {"cowork without its audit log, working", cowork(AgentActivity::working, false), false, std::nullopt},
        {"cowork driven by its audit log", cowork(AgentActivity::working, true), false, PanelTerm::working},
        {"a source merely spelled like cowork", [](SessionSnapshot& c) { c.source = "Cowork"; }, false,
         PanelTerm::pending},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PanelPresentation::word(cardWith(c.configure), c.presentedDone), c.word) << c.label;
    }
}

TEST(PanelPresentation, manuallyDoneSessionAskingAgainHasNoWord) {
    // Chains the two steps the way a caller would: needsInput cancels the manual mark, so
    // isPresentedDone gives false, and word then finds nothing to say for a session that is
    // asking. Passing manuallyDone straight through would give done instead.
    const SessionSnapshot card = cardWith([](SessionSnapshot& c) {
        c.status = AgentActivity::needsInput;
        c.manuallyDone = true;
    });
    EXPECT_EQ(PanelPresentation::word(card, PanelPresentation::isPresentedDone(card)), std::nullopt);
}

} // namespace
} // namespace torvel

namespace torvel {
namespace {

TEST(PanelPresentation, derivesCircleActivityAndTabs) {
    // Equal to the clock inside each card, so an enteredBucketAt of now minus some span is exactly
    // that old when derive looks at it.
    const TimePoint now = fixedClock()();
    struct Case {
        std::string name;
        std::function<void(SessionSnapshot&)> configure;
        PresentedCircle circle;
        bool active;
        std::set<PanelTab> tabs;
    };
    // An empty tab set means the session belongs to no tab, which can go with either value of
    // active: asking again is active, archived is not. The two flare rows fix the cutoff at five
    // seconds, with the boundary itself outside: at 4900 ms the session is still under working as
    // well as pending, at 5000 ms only under pending. Parking adds the priority tab next to done.
    const std::vector<Case> cases{
        {"asking again after Done", [](SessionSnapshot& c) { c.status = AgentActivity::needsInput; c.manuallyDone = true; },
         PresentedCircle::waiting, true, {}},
        {"working, marked done, parked",
         [](SessionSnapshot& c) { c.status = AgentActivity::working; c.manuallyDone = true; c.parked = true; },
         PresentedCircle::tick, false, {PanelTab::done, PanelTab::priority}},
        {"sealed by its finish", [&](SessionSnapshot& c) { finishedCleanly(c); c.gitFacts = SessionGitFacts{true, true, 0}; c.enteredBucketAt = now - std::chrono::minutes(1); },
         PresentedCircle::seal, false, {PanelTab::done}},
        {"sealed exit, flare still young", [](SessionSnapshot& c) { finishedCleanly(c); c.exitSealed = true; },
         PresentedCircle::none, false, {PanelTab::working, PanelTab::done}},
        {"Cowork presence", [](SessionSnapshot& c) { c.source = "cowork"; c.status = AgentActivity::working; },
         PresentedCircle::ring, true, {}},
        {"flare 4.9 s old",
         [&](SessionSnapshot& c) { c.status = AgentActivity::finishedFlare; c.interrupted = true; c.enteredBucketAt = now - std::chrono::milliseconds(4900); },
         PresentedCircle::ring, false, {PanelTab::working, PanelTab::pending}},
        {"flare 5 s old",
         [&](SessionSnapshot& c) { c.status = AgentActivity::finishedFlare; c.interrupted = true; c.enteredBucketAt = now - std::chrono::seconds(5); },
         PresentedCircle::ring, false, {PanelTab::pending}},
        {"archived", [](SessionSnapshot& c) { c.status = AgentActivity::idle; c.archived = true; }, PresentedCircle::ring, false, {}},
        {"reminder rang", [&](SessionSnapshot& c) { c.status = AgentActivity::idle; c.reminderFiredAt = now; },
         PresentedCircle::ring, false, {}},
    };
    for (const Case& c : cases) {
        const PresentedSession presented = PanelPresentation::derive(cardWith(c.configure), now);
        EXPECT_EQ(presented.circle, c.circle) << c.name;
        EXPECT_EQ(presented.countsAsActive, c.active) << c.name;
        EXPECT_EQ(presented.tabMembership, c.tabs) << c.name;
    }
    // The raw status stays working, yet the standing mark makes the summary idle and the derived
    // word done. Unlike word, derive takes no done argument and reaches that decision from the
    // card.
    const SessionSnapshot marked = cardWith([](SessionSnapshot& c) { c.status = AgentActivity::working; c.manuallyDone = true; });
    EXPECT_EQ(PanelPresentation::summaryActivity(marked), AgentActivity::idle);
    EXPECT_EQ(PanelPresentation::derive(marked, now).word, PanelTerm::done);
}

} // namespace
} // namespace torvel
