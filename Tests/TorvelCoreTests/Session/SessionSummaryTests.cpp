/*
 * Checks how a map of sessions by id is reduced to one status, one source and two counts, both in
 * a single derivation and by a fold that is filled and emptied step by step. The first test turns
 * short card lists into a map through sessions() and compares the derived summary field by field.
 * The second takes that derivation as its yardstick: after each removal the fold must agree with a
 * summary derived afresh from the sessions still held. One fixed clock serves the snapshots, so no
 * result depends on the real time.
 */
#include "TorvelCore/Session/SessionSummary.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

const TimePoint base = timePointFromSecondsSince1970(1'700'000'000);
const TorvelClock fixedClock([] { return base; });

struct Card {
    std::string id;
    std::string source;
    AgentActivity status;
    // The default does nothing, so sessions() can call extra on each card without a check; an
    // empty std::function would throw when called.
    std::function<void(SessionSnapshot&)> extra = [](SessionSnapshot&) {};
};

// The map orders cards by id, so their order in the vector cannot decide a tie. With a repeated
// id, emplace would keep the first card.
std::map<std::string, SessionSnapshot> sessions(const std::vector<Card>& cards) {
    std::map<std::string, SessionSnapshot> map;
    for (const Card& card : cards) {
        SessionSnapshot s(std::nullopt, fixedClock);
        s.source = card.source;
        s.status = card.status;
        card.extra(s);
        map.emplace(card.id, std::move(s));
    }
    return map;
}

// Adds the ask alone and leaves the status as it is, so cards that ask set needsInput themselves.
void asks(SessionSnapshot& s, PromptKind kind) {
    s.openPrompts.push_back(OpenPrompt{"p", kind, PromptOrigin::socket, base});
}

} // namespace

TEST(SessionSummary, theMostUrgentCountedSessionDecides) {
    using A = AgentActivity;
    const auto archived = [](SessionSnapshot& s) { s.archived = true; };
    const auto manuallyDone = [](SessionSnapshot& s) { s.manuallyDone = true; };
    const auto lastActiveAt = [](double seconds) {
        return [seconds](SessionSnapshot& s) { s.lastActivity = addingSeconds(base, seconds); };
    };
    struct Case {
        std::string name;
        std::vector<Card> cards;
        SessionSummary expected;
    };
    // Expected values read status, source, active count, total count. A finish, background work
    // and a working session give 2 active of 3, since a finish counts in the total alone. Archived
    // cards at rest or working count nowhere, yet an archived one that needs the user counts in
    // both: beside one working session that makes 2 and 2.
    const std::vector<Case> cases{
        {"no sessions", {}, {A::idle, "claude", 0, 0}},
        {"only archived cards at rest or working",
         {{"a", "codex", A::idle, archived}, {"b", "gemini", A::working, archived}},
         {A::idle, "claude", 0, 0}},
        {"an archived card that needs the user beats working sessions",
         {{"a", "claude", A::working}, {"z", "codex", A::needsInput, archived}},
         {A::needsInput, "codex", 2, 2}},
        {"a permission request beats a question whatever the ids",
         {{"a", "claude", A::needsInput, [](SessionSnapshot& s) { asks(s, PromptKind::question); }},
          {"b", "codex", A::needsInput, [](SessionSnapshot& s) { asks(s, PromptKind::permission); }}},
         {A::needsInput, "codex", 2, 2}},
        {"a question beats a needs-you without an ask",
         {{"a", "claude", A::needsInput}, {"b", "codex", A::needsInput, [](SessionSnapshot& s) {
               asks(s, PromptKind::question);
           }}},
         {A::needsInput, "codex", 2, 2}},
        {"working beats background work beats a finish",
         {{"a", "claude", A::finishedFlare}, {"b", "codex", A::workingBackground}, {"c", "gemini", A::working}},
         {A::working, "gemini", 2, 3}},
        {"two working sessions: the smaller id",
         {{"b", "codex", A::working}, {"a", "gemini", A::working}},
         {A::working, "gemini", 2, 2}},
        {"a manually done working session rests and reads as idle",
         {{"a", "cursor", A::working, manuallyDone}},
         {A::idle, "cursor", 0, 1}},
        {"a manually done session that needs the user stays urgent",
         {{"a", "cursor", A::needsInput, manuallyDone}, {"b", "claude", A::working}},
         {A::needsInput, "cursor", 2, 2}},
        {"a finish outranks idle sessions",
         {{"a", "claude", A::idle, lastActiveAt(50)}, {"b", "codex", A::finishedFlare, lastActiveAt(10)}},
         {A::finishedFlare, "codex", 0, 2}},
        {"among resting sessions the latest activity gives the source, not the smaller id",
         {{"a", "claude", A::idle, lastActiveAt(10)}, {"b", "codex", A::idle, lastActiveAt(20)}},
         {A::idle, "codex", 0, 2}},
        {"equal activity times keep the first met",
         {{"b", "codex", A::idle, lastActiveAt(10)}, {"a", "claude", A::idle, lastActiveAt(10)}},
         {A::idle, "claude", 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SessionSummary summary = deriveSessionSummary(sessions(c.cards));
        EXPECT_EQ(summary.status, c.expected.status);
        EXPECT_EQ(summary.primarySource, c.expected.primarySource);
        EXPECT_EQ(summary.activeSessionCount, c.expected.activeSessionCount);
        EXPECT_EQ(summary.totalSessionCount, c.expected.totalSessionCount);
    }
}

// A fold that gives back its sessions one by one, the most urgent first, is left each time with
// the summary of those it still holds: the next most urgent, then the latest at rest among a tie.
TEST(SessionSummary, aFoldThatGivesBackSessionsSummarisesTheRest) {
    using A = AgentActivity;
    const auto lastActiveAt = [](double seconds) {
        return [seconds](SessionSnapshot& s) { s.lastActivity = addingSeconds(base, seconds); };
    };
    // The ids run in order of urgency, with a tie between a and b and another between e and f. By
    // the rules of the table above, removing a leaves codex needing input with 2 active of 5; once
    // b and c are gone too, the finish of d leads with 0 of 3; later e wins its tie with f by
    // being met first.
    std::map<std::string, SessionSnapshot> held = sessions({
        {"a", "claude", A::needsInput, [](SessionSnapshot& s) { asks(s, PromptKind::permission); }},
        {"b", "codex", A::needsInput, [](SessionSnapshot& s) { asks(s, PromptKind::permission); }},
        {"c", "gemini", A::working},
        {"d", "codex", A::finishedFlare, lastActiveAt(10)},
        {"e", "cursor", A::idle, lastActiveAt(30)},
        {"f", "claude", A::idle, lastActiveAt(30)},
        {"g", "gemini", A::idle, [](SessionSnapshot& s) { s.archived = true; }},
    });
    SessionSummaryFold fold;
    for (const auto& [id, session] : held) {
        if (const std::optional<SessionSummaryEntry> entry = SessionSummaryEntry::of(session)) fold.add(id, *entry);
    }
    EXPECT_EQ(fold.summary(), deriveSessionSummary(held));
    while (!held.empty()) {
        const auto first = held.begin();
        SCOPED_TRACE("without " + first->first);
        // The snapshot has not changed, so this entry equals the one that was added. The removal
        // has to come before the erase, which destroys the id and session that first refers to.
        if (const std::optional<SessionSummaryEntry> entry = SessionSummaryEntry::of(first->second)) {
            fold.remove(first->first, *entry);
        }
        held.erase(first);
        // The last round compares an emptied fold with an empty map.
        EXPECT_EQ(fold.summary(), deriveSessionSummary(held));
    }
}
