/*
 * Checks three small helpers that keep or pass on what was observed about cards. Stirs map a key
 * to a time in user defaults, where a later time replaces an earlier one and old entries are
 * pruned. The label backoff is a pure function from one wait to the next. The census encodes
 * sessions, their placements and related facts as one line of JSON, which is then parsed again and
 * checked field by field.
 */
#include "TorvelCore/Liveness/AutoArchiveCensusStirs.h"
#include "TorvelCore/Liveness/HerdrLabelBackoff.h"
#include "TorvelCore/Liveness/VisibilityCensus.h"

#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/ReferenceDate.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

TimePoint second(double s) { return timePointFromSecondsSinceReferenceDate(s); }

const TorvelClock& fixedClock() {
    // Being static, the clock outlives the call that returns a reference to it.
    static const TorvelClock clock([] { return TimePoint(std::chrono::seconds(1738314000)); });
    return clock;
}

} // namespace

TEST(AutoArchiveCensusStirs, keepsTheLaterStirAndForgetsThoseOlderThanSevenDays) {
    torvel::testing::TemporaryFolder folder{"skerrow-stirs"};
    const auto store = UserDefaults::atFilePath(folder.file("defaults.json"));
    UserDefaults& defaults = *store;
    AutoArchiveCensusStirs::record("", second(10), defaults);
    EXPECT_FALSE(defaults.objectForKey(AutoArchiveCensusStirs::defaultsKey)) << "an empty key records nothing";

    AutoArchiveCensusStirs::record("edge", second(1000), defaults);
    AutoArchiveCensusStirs::record("gone", second(999), defaults);
    // This stir is what prunes the others: seen from 605800, edge is exactly 604800 seconds old
    // and stays, while gone is 604801 seconds old and goes.
    AutoArchiveCensusStirs::record("late", second(1000 + 604800), defaults);
    EXPECT_EQ(AutoArchiveCensusStirs::load(defaults),
              (AutoArchiveCensusStirs::Stirs{{"edge", second(1000)}, {"late", second(1000 + 604800)}}))
        << "exactly seven days stays, a second more goes";

    AutoArchiveCensusStirs::record("late", second(2000), defaults);
    EXPECT_EQ(AutoArchiveCensusStirs::load(defaults).at("late"), second(1000 + 604800)) << "an older stir changes nothing";
}

TEST(AutoArchiveCensusStirs, readsDataThatIsNoObjectOfNumbersAsNoStirs) {
    torvel::testing::TemporaryFolder folder{"skerrow-stirs"};
    const auto store = UserDefaults::atFilePath(folder.file("defaults.json"));
    UserDefaults& defaults = *store;
    // The three inputs go wrong in different ways: text that does not parse, an object whose value
    // is a string, and an array. They load as empty and raise no error.
    for (const char* stored : {"not json", R"({"a":"soon"})", "[1,2]"}) {
        defaults.set(bytesOf(stored), AutoArchiveCensusStirs::defaultsKey);
        EXPECT_TRUE(AutoArchiveCensusStirs::load(defaults).empty()) << stored;
    }
}

TEST(HerdrLabelBackoff, doublesFromFiveSecondsUpToAMinute) {
    double wait = 0;
    std::vector<double> waits;
    // The wait returned is fed back in as the next argument. 0 stands for no wait so far and gives
    // 5; 40 would double to 80 and is held at 60.
    for (int failure = 0; failure < 6; ++failure) waits.push_back(wait = HerdrLabelBackoff::afterFailure(wait));
    EXPECT_EQ(waits, (std::vector<double>{5, 10, 20, 40, 60, 60}));
    EXPECT_EQ(HerdrLabelBackoff::afterFailure(0), 5) << "after a success the wait starts again";
}

TEST(VisibilityCensus, writesSortedCompactJSONWithEscapedSlashesAndTheCardsFacts) {
    VisibilityCensus::Input input;
    SessionSnapshot claude(std::nullopt, fixedClock());
    claude.source = "claude";
    claude.status = AgentActivity::workingBackground;
    claude.cwd = "/home/u/src/app";
    // This equals the key the session is stored under below, which is why the census leaves it
    // out.
    claude.providerSessionId = "b";
    claude.capturedEnvironment["HERDR_PANE_ID"] = "p1";
    claude.cliPid = 4242;
    // z goes in before a, so the order of the rows below comes from sorting and not from
    // insertion.
    claude.subagents.emplace("z", SubagentState("z", "Explore", fixedClock()));
    claude.subagents.emplace("a", SubagentState("a", "Explore", fixedClock()));
    SessionSnapshot codex(std::nullopt, fixedClock());
    codex.source = "codex";
    codex.status = AgentActivity::finishedFlare;
    codex.cwd = "";
    codex.providerSessionId = "b-codex";
    codex.exitSealed = true;
    codex.entrypoint = std::string("cli\xff");  // not UTF-8
    // The card unplaced gets no placement below, so two of the three sessions reach the census.
    input.sessions = {{"b", claude}, {"a-codex", codex}, {"unplaced", claude}};
    using Placement = VisibilityPlacement;
    // Placements are matched to sessions by key. The hidden card gives its reason in the second
    // field, which the grouped one leaves empty.
    input.placements = {{"b", {Placement::Kind::group, std::nullopt, Placement::GroupKind::folder, "src/app", "w1",
                               Placement::Seat::captured, false}},
                        {"a-codex", {Placement::Kind::hidden, "pattern", std::nullopt, std::nullopt, std::nullopt,
                                     std::nullopt, false}}};
    input.selectedTabs = {"done"};
    input.knownNotShown = {{"c1", "question"}};
    input.swept = {{"k", "s", "claude", 77}};
    input.writtenAt = TimePoint(std::chrono::seconds(1738314000));

    const std::string written = VisibilityCensus::encode(input);
    EXPECT_NE(written.find(R"("cwdLeaf":"app")"), std::string::npos);
    EXPECT_NE(written.find(R"("groupId":"src\/app")"), std::string::npos) << written;
    EXPECT_EQ(written.find('\n'), std::string::npos);
    // Keys are sorted, so build comes before cards. In the first card entrypoint directly follows
    // bucket, which shows that nothing was written for capturedPane or cwdLeaf, whose names would
    // sort between them.
    EXPECT_TRUE(written.starts_with(R"({"build":"","cards":[{"bucket":"idle","entrypoint":"cli)")) << written;

    // From here on the text is parsed again, so the checks no longer depend on escapes or key
    // order.
    const JSON census = JSON::parse(written);
    EXPECT_EQ(census["schema"], 1);
    EXPECT_EQ(census["writtenAt"], "2025-01-31T09:00:00Z");
    EXPECT_EQ(census["view"], (JSON{{"tab_done", true}}));
    // The size is asserted because both cards are indexed next; they come sorted by key, a-codex
    // before b.
    ASSERT_EQ(census["cards"].size(), 2u) << "a card without a placement is left out";
    const JSON& first = census["cards"][0];
    EXPECT_EQ(first["key"], "a-codex");
    EXPECT_EQ(first["tombstone"], true);
    EXPECT_EQ(first["hiddenReason"], "pattern");
    EXPECT_EQ(first["entrypoint"], "cli\xEF\xBF\xBD") << "invalid UTF-8 replaced";
    EXPECT_FALSE(first.contains("cwdLeaf")) << "an empty folder has no leaf";
    // These keys are absent, whereas signedOut further down is written out as false, so a reader
    // has to ask whether the key exists.
    EXPECT_FALSE(first.contains("daemonHosted"));
    EXPECT_FALSE(first.contains("homed"));
    const JSON& second = census["cards"][1];
    // workingBackground falls in the working bucket, while the finishedFlare of the codex card
    // came out as idle above.
    EXPECT_EQ(second["bucket"], "working");
    EXPECT_EQ(second["capturedPane"], "p1");
    EXPECT_EQ(second["pid"], 4242);
    EXPECT_EQ(second["rows"], (JSON{"a", "z"}));
    EXPECT_FALSE(second.contains("providerSessionId")) << "equal to the key";
    EXPECT_EQ(census["claudeApp"], (JSON{{"chat", {{"knownNotShown", {{{"id", "c1"}, {"kind", "question"}}}}, {"signedOut", false}}}}));
    EXPECT_EQ(census["swept"], (JSON{{{"key", "k"}, {"pid", 77}, {"sessionId", "s"}, {"source", "claude"}}}));
}

TEST(AutoArchiveCensusStirs, recordsTheStirOfACardKnownOnlyFromTheAgentList) {
    torvel::testing::TemporaryFolder folder{"skerrow-stirs"};
    const auto store = UserDefaults::atFilePath(folder.file("defaults.json"));
    SessionSnapshot card(std::nullopt, fixedClock());
    card.providerSessionId = "claude-session";
    card.lastStirAt = second(500);
    AutoArchiveCensusStirs::recordIfCensusOnly(card, *store);
    EXPECT_TRUE(AutoArchiveCensusStirs::load(*store).empty()) << "a card with hooks of its own";
    // This flag alone makes the difference: with it the same card is recorded, providerSessionId
    // as the key and lastStirAt as the time.
    card.claudeAgentListOnly = true;
    AutoArchiveCensusStirs::recordIfCensusOnly(card, *store);
    EXPECT_EQ(AutoArchiveCensusStirs::load(*store), (AutoArchiveCensusStirs::Stirs{{"claude-session", second(500)}}));
}
