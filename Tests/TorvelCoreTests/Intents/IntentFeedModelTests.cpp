/*
 * Checks how a session snapshot is sorted into at most one feed state, how those states are
 * tallied, and which texts name agents and states. The state tests start from a default card on a
 * fixed clock and change just the fields a row is about, so an expected state follows from a few
 * visible settings. Several rows set fields that pull in different directions, and together they
 * fix the precedence: needing input, then a rung reminder, then done, then working, with pending
 * for what is left.
 */
#include "TorvelCore/Intents/IntentFeedModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace torvel {
namespace {

// The function-local static is built on first use and lives until the program ends, so snapshots
// can share it and results do not depend on the real time.
const TorvelClock& fixedClock() {
    static const TorvelClock clock([] { return timePointFromSecondsSince1970(1'700'000'000); });
    return clock;
}

SessionSnapshot cardWith(const std::function<void(SessionSnapshot&)>& configure) {
    SessionSnapshot card(std::nullopt, fixedClock());
    configure(card);
    return card;
}

// The reminder fires at the very instant the card's clock reports, so its age is zero.
void rung(SessionSnapshot& c) { c.reminderFiredAt = fixedClock()(); }

TEST(IntentFeedModel, placesEachSessionInOneFeedState) {
    struct Case {
        const char* label;
        std::function<void(SessionSnapshot&)> configure;
        std::optional<IntentSessionState> state;
    };
    // The activity is copied into the inner function, because that function is stored in the table
    // and runs after this call and its parameter are gone.
    const auto status = [](AgentActivity activity) { return [=](SessionSnapshot& c) { c.status = activity; }; };
    const std::vector<Case> cases{
        {"asking", status(AgentActivity::needsInput), IntentSessionState::needsYou},
        {"asking with a rung reminder", [](SessionSnapshot& c) {
             // Both reasons for attention hold here, and needing input wins over the reminder.
             c.status = AgentActivity::needsInput;
             rung(c);
         }, IntentSessionState::needsYou},
        {"rung reminder on a done card", [](SessionSnapshot& c) {
             // A reminder outranks the done mark, so a finished card comes back to notice when its
             // reminder rings.
             c.manuallyDone = true;
             rung(c);
         }, IntentSessionState::reminder},
        {"rung reminder while working", [](SessionSnapshot& c) {
             c.status = AgentActivity::working;
             rung(c);
         }, IntentSessionState::reminder},
        {"working, marked done", [](SessionSnapshot& c) {
             // The done mark has to be looked at before the activity, since this status without
             // the mark gives working.
             c.status = AgentActivity::working;
             c.manuallyDone = true;
         }, IntentSessionState::done},
        {"sealed by its exit", [](SessionSnapshot& c) {
             // The same status without the seal is pending in a row below, so the status alone
             // does not make a card done.
             c.status = AgentActivity::finishedFlare;
             c.turnEndSeen = true;
             c.exitSealed = true;
         }, IntentSessionState::done},
        {"working", status(AgentActivity::working), IntentSessionState::working},
        {"working in the background", status(AgentActivity::workingBackground), IntentSessionState::working},
        {"finished, not sealed", status(AgentActivity::finishedFlare), IntentSessionState::pending},
        {"idle", status(AgentActivity::idle), IntentSessionState::pending},
        {"parked", [](SessionSnapshot& c) { c.parked = true; }, IntentSessionState::pending},
        {"at the usage limit", [](SessionSnapshot& c) {
             // A stall at the limit gets no state of its own; the card falls through to pending.
             c.limitStall =
                 LimitStall::make("rate_limit", "limit hit", std::nullopt, fixedClock()(), LimitStall::Source::transcript);
         }, IntentSessionState::pending},
        {"cowork without its audit log, asking", [](SessionSnapshot& c) {
             // Being outside the feed is settled before the other rules: this status on an
             // ordinary card gives needsYou.
             c.source = "cowork";
             c.status = AgentActivity::needsInput;
         }, std::nullopt},
        {"cowork without its audit log, rung and marked done", [](SessionSnapshot& c) {
             c.source = "cowork";
             c.manuallyDone = true;
             rung(c);
         }, std::nullopt},
        {"cowork driven by its audit log, asking", [](SessionSnapshot& c) {
             c.source = "cowork";
             // With this flag set, a cowork card follows the same rules as other cards.
             c.coworkAuditDriven = true;
             c.status = AgentActivity::needsInput;
         }, IntentSessionState::needsYou},
        {"cowork driven by its audit log, working", [](SessionSnapshot& c) {
             c.source = "cowork";
             c.coworkAuditDriven = true;
             c.status = AgentActivity::working;
         }, IntentSessionState::working},
    };
    for (const Case& c : cases) EXPECT_EQ(IntentFeedModel::state(cardWith(c.configure)), c.state) << c.label;
}

TEST(IntentFeedModel, countsTallyTheStatesAndSkipSessionsOutsideTheFeed) {
    EXPECT_EQ(IntentFeedModel::counts({}), IntentFeedModel::Counts{});
    EXPECT_EQ(IntentFeedModel::counts({}).needYou(), 0);

    const auto status = [](AgentActivity activity) {
        return cardWith([=](SessionSnapshot& c) { c.status = activity; });
    };
    // If this card were tallied, the working count below would be 2 instead of 1.
    const SessionSnapshot silentCowork = cardWith([](SessionSnapshot& c) {
        c.source = "cowork";
        c.status = AgentActivity::working;
    });
    const SessionSnapshot reminder = cardWith(rung);
    const SessionSnapshot done = cardWith([](SessionSnapshot& c) { c.manuallyDone = true; });
    // Nine sessions go in and eight are counted: 2 asking, 3 with a reminder, 1 working, 1 idle as
    // pending and 1 done, with the silent cowork card skipped.
    const std::vector<SessionSnapshot> sessions{
        status(AgentActivity::needsInput), status(AgentActivity::needsInput), reminder, reminder, reminder,
        status(AgentActivity::working), status(AgentActivity::idle), done, silentCowork,
    };
    const IntentFeedModel::Counts counts = IntentFeedModel::counts(sessions);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(counts, (IntentFeedModel::Counts{2, 3, 1, 1, 1}));
    // Reminders count as needing the user too: 2 + 3 = 5.
    EXPECT_EQ(counts.needYou(), 5);
    const std::vector<std::pair<IntentSessionState, std::int64_t>> expected{
        {IntentSessionState::needsYou, 2}, {IntentSessionState::reminder, 3}, {IntentSessionState::working, 1},
        {IntentSessionState::pending, 1},  {IntentSessionState::done, 1},
    };
    for (const auto& [state, count] : expected) EXPECT_EQ(counts.count(state), count) << rawValue(state);
}

TEST(IntentFeedModel, labelsTheBuiltInAgentsBySourceExactly) {
    // The exact size is pinned, so adding or removing a built-in agent has to change this number
    // as well.
    EXPECT_EQ(IntentFeedModel::builtInAgentLabels().size(), 30u);
    struct Case {
        const char* source;
        std::optional<std::string> label;
    };
    // The lookup is case-sensitive: "claude" has a label, while "Claude", a custom name and the
    // empty text have none.
    const std::vector<Case> cases{
        {"claude", "Claude"},           {"droid", "Factory"},
        {"qwen", "Qwen Code"},          {"kimi", "Kimi Code CLI"},
        {"cursor-cli", "Cursor CLI"},   {"google-antigravity", "Google Antigravity"},
        {"claudechat", "Claude Chat"},  {"codybuddycn", "CodyBuddyCN"},
        {"Claude", std::nullopt},       {"my-custom-agent", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(IntentFeedModel::builtInAgentLabel(c.source), c.label) << c.source;
}

TEST(IntentFeedModel, feedStatesKeepTheirRawValues) {
    const std::vector<std::pair<IntentSessionState, const char*>> rows{
        {IntentSessionState::needsYou, "needsYou"}, {IntentSessionState::reminder, "reminder"},
        {IntentSessionState::working, "working"},   {IntentSessionState::pending, "pending"},
        {IntentSessionState::done, "done"},
    };
    // This must stop the test on a mismatch, because the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(allIntentSessionStates.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(allIntentSessionStates[i], rows[i].first);
        EXPECT_EQ(rawValue(rows[i].first), rows[i].second);
        // Reading the raw text back has to give the same state, so the names work in both
        // directions.
        EXPECT_EQ(fromRaw<IntentSessionState>(rows[i].second), rows[i].first);
    }
    EXPECT_EQ(fromRaw<IntentSessionState>("needsyou"), std::nullopt);
}

} // namespace
} // namespace torvel
