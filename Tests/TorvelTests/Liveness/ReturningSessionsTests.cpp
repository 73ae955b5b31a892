/*
 * Writes small JSONL transcripts with lines of known age and checks what a returning Claude card
 * takes from them. Stamping reads the transcript, sets the time of the last real interaction and
 * the time the card reappeared, and moves the card's age back to that interaction; the return
 * window then decides whether the card is hidden. It is called directly in most checks and reached
 * through a SessionStart event in one.
 */
#include "TorvelTests/Store/AppStateTestStore.h"
#include "Torvel/Store/Cards/CardIdSets.h"

#include "Torvel/Liveness/Liveness.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

using namespace torvel;
using torvel::testing::AppStateTestStore;

namespace {

// UTC text in whole seconds, such as 2025-01-27T17:46:40Z. Fractions are dropped, so the exact
// comparisons below need a `now` that falls on a whole second. The 20 characters and their end fit
// the 32 bytes.
std::string isoTime(TimePoint at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(at));
    std::tm parts{};
    ::gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

std::string promptAt(TimePoint at) {
    return R"({"type":"user","message":{"role":"user","content":"go on"},"timestamp":")" + isoTime(at) + "\"}\n";
}

std::string progressAt(TimePoint at) {
    return R"({"type":"progress","data":{},"timestamp":")" + isoTime(at) + "\"}\n";
}

} // namespace

// An unset `windowHours` keeps the default week of 168 hours, and 0 turns the window off. With the
// default, a prompt 200 hours old lies outside, so the stamp falls to the progress line at 190
// hours and the card is hidden; with 0 the prompt itself is found and the card stays. An unset
// `stampedHoursAgo` means that no stamp is expected.
TEST(ReturningSessions, aReturningClaudeCardCarriesItsLastRealInteraction) {
    struct Case {
        const char* name;
        std::string source;
        double promptHoursAgo;
        double progressHoursAgo;
        std::optional<std::int64_t> windowHours;
        std::optional<double> stampedHoursAgo;
        bool hidden;
    } cases[] = {
        {"a prompt 200 hours old, past the week's window", "claude", 200, 190, std::nullopt, 190, true},
        {"a prompt 10 hours old", "claude", 10, 5, std::nullopt, 10, false},
        {"no window: the newest prompt whatever its age", "claude", 200, 190, 0, 200, false},
        {"a card of another agent", "codex", 200, 190, std::nullopt, std::nullopt, false},
    };
    for (const Case& test : cases) {
        AppStateTestStore fixture;
        if (test.windowHours) fixture.environment.settings->set(*test.windowHours, "returnWindowHours");
        const std::string path = fixture.environment.file("t.jsonl");
        const auto hoursAgo = [&](double hours) { return addingSeconds(fixture.now, -hours * 3600); };
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is read.
        std::ofstream(path) << promptAt(hoursAgo(test.promptHoursAgo)) << progressAt(hoursAgo(test.progressHoursAgo));
        SessionSnapshot& card = fixture.addCard("s1");
        card.source = test.source;
        card.transcriptPath = path;
        // One hour matches none of the expected ages, so the check below proves that stamping
        // moved it.
        card.enteredBucketAt = hoursAgo(1);

        fixture.store->liveness().stampReturningEvidence("s1", std::nullopt);
        const SessionSnapshot& stamped = fixture.store->sessionMap().at("s1");
        if (!test.stampedHoursAgo) {
            EXPECT_FALSE(stamped.reappearedAt) << test.name;
            continue;
        }
        EXPECT_EQ(stamped.reappearedAt, fixture.now) << test.name;
        EXPECT_EQ(stamped.lastRealInteractionAt, hoursAgo(*test.stampedHoursAgo)) << test.name;
        EXPECT_EQ(stamped.enteredBucketAt, hoursAgo(*test.stampedHoursAgo)) << "its age runs from then: " << test.name;
        EXPECT_EQ(fixture.store->cardIdSets().hiddenSessionIds().contains("s1"), test.hidden) << test.name;
    }
}

TEST(ReturningSessions, aSessionStartStampsFromItsTranscriptOrTheCardsOwn) {
    AppStateTestStore fixture;
    const auto hoursAgo = [&](double hours) { return addingSeconds(fixture.now, -hours * 3600); };
    const std::string own = fixture.environment.file("own.jsonl");
    const std::string given = fixture.environment.file("given.jsonl");
    std::ofstream(own) << promptAt(hoursAgo(3));
    std::ofstream(given) << promptAt(hoursAgo(2));
    fixture.addCard("s1").source = "claude";

    fixture.store->handleEvent(AppStateTestStore::event("SessionStart", {{"cwd", "/w"}, {"transcript_path", given}}));
    ASSERT_TRUE(fixture.store->sessionMap().contains("s1"));
    EXPECT_EQ(fixture.store->sessionMap().at("s1").reappearedAt, fixture.now);
    EXPECT_EQ(fixture.store->sessionMap().at("s1").lastRealInteractionAt, hoursAgo(2));

    fixture.store->sessions().at("s1").transcriptPath = own;
    for (const std::optional<std::string>& none : {std::optional<std::string>(), std::optional<std::string>("")}) {
        fixture.store->liveness().stampReturningEvidence("s1", none);
        // Three hours, not the two stamped from the event's transcript, shows that the card's own
        // file was read.
        EXPECT_EQ(fixture.store->sessionMap().at("s1").lastRealInteractionAt, hoursAgo(3)) << "the card's own transcript";
    }

    // Opening the file for writing empties it, so the next stamp finds no interaction.
    std::ofstream(own) << "";
    fixture.store->liveness().stampReturningEvidence("s1", std::nullopt);
    EXPECT_FALSE(fixture.store->sessionMap().at("s1").lastRealInteractionAt) << "nothing found clears the old find";
    EXPECT_FALSE(fixture.store->cardIdSets().hiddenSessionIds().contains("s1"));
}
