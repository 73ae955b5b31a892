/*
 * Checks the words that describe subagent progress and the choice of the record they are based on.
 * Counts go in together with a lookup function for texts, and short lines, whole-sentence
 * summaries or tile help come out, so the tests can supply their own English table. Summaries join
 * their parts with a list formatter kept per language. The last test climbs through the possible
 * sources of progress in a snapshot, from the weakest to the strongest.
 */
#include "TorvelCore/List/SubagentProgressWording.h"

#include <gtest/gtest.h>

#include <map>

using namespace torvel;

namespace {

// The English texts, with one key missing to show the fallback to the key.
std::string english(std::string_view key) {
    // Built once and shared by later calls. The transparent std::less<> lets find take the
    // string_view directly, without a temporary string. Placeholders are numbered, so one argument
    // can appear twice, as the total does in subrail_many.
    static const std::map<std::string, std::string, std::less<>> table{
        {"subrail_one", "1 subagent \u00B7 %1$@/1 completed"},
        {"subrail_many", "%1$@ subagents \u00B7 %2$@/%1$@ completed"},
        {"subrail_stopped_one", "1 stopped"},
        {"subrail_stopped_many", "%1$@ stopped"},
        {"background_tasks_one", "1 background task"},
        {"background_tasks_many", "%1$@ background tasks"},
        {"sub_progress_summary", "%1$@: %2$@."},
        {"sub_progress_total_one", "%1$@ subagent"},
        {"sub_progress_total_many", "%1$@ subagents"},
        {"sub_progress_completed_one", "%1$@ completed"},
        {"sub_progress_completed_many", "%1$@ completed"},
        {"sub_progress_running_one", "%1$@ running"},
        {"sub_progress_running_many", "%1$@ running"},
        {"sub_progress_stopped_one", "%1$@ stopped"},
        {"sub_progress_stopped_many", "%1$@ stopped"},
        {"sub_progress_scope_assignment", "Progress observed in this assignment."},
        {"sub_progress_scope_conversation", "Progress observed in this conversation."},
        {"sub_progress_unit", "Each dot is an observed subagent; turns by the same subagent do not add dots."},
        {"sub_progress_background_one", "%1$@ background task registered."},
        {"sub_progress_background_many", "%1$@ background tasks registered."},
        {"sub_progress_stopped_only_one", "%1$@ stopped subagent."},
        {"sub_progress_stopped_only_many", "%1$@ stopped subagents."},
        {"sub_progress_extra_many", "%1$@ additional subagents."},
        {"sub_progress_stopped_extra_many", "%1$@ stopped subagents beyond the individual dots."},
        {"sub_progress_state_running", "Running"},
        {"sub_progress_state_stopped", "Stopped"},
    };
    const auto found = table.find(key);
    return found == table.end() ? std::string(key) : found->second;
}

// Four numbers of the same type are easy to mix up: the order is running, completed, stopped,
// unknown.
ProgressCounts counts(std::int64_t running, std::int64_t completed, std::int64_t stopped, std::int64_t unknown) {
    return {running, completed, stopped, unknown};
}

} // namespace

TEST(SubagentProgressWords, linesCountTheChildrenAndBackgroundTasks) {
    using Lines = std::vector<std::string>;
    struct Case {
        ProgressCounts counts;
        std::int64_t background;
        bool plate;
        Lines lines;
    };
    // The total includes stopped children: 1 running, 2 completed and 1 stopped give "4 subagents"
    // and "2/4 completed". With plate set, only the stopped count is left, so the same counts
    // shrink to "1 stopped", and without a stopped child there is no line even if a background
    // task exists.
    const std::vector<Case> cases{
        {counts(0, 0, 0, 0), 0, false, {}},
        {counts(0, 0, 0, 0), 3, false, {"3 background tasks"}},
        {counts(0, 0, 1, 0), 0, false, {"1 subagent \u00B7 0/1 completed \u00B7 1 stopped"}},
        {counts(1, 2, 1, 0), 2, false, {"4 subagents \u00B7 2/4 completed \u00B7 1 stopped", "2 background tasks"}},
        {counts(1, 2, 1, 0), 2, true, {"1 stopped"}},
        {counts(1, 2, 0, 0), 1, true, {}},
        {counts(0, 0, 3, 0), 1, false, {"3 subagents \u00B7 0/3 completed \u00B7 3 stopped", "1 background task"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SubagentProgressWords::lines(c.counts, c.background, c.plate, english), c.lines);
}

TEST(SubagentProgressText, summarisesInWholeSentences) {
    // Outcomes with a count of zero are left out and completed comes before running, so 1 running
    // and 2 completed read "2 completed and 1 running" under a total of 3. The scope, the meaning
    // of a dot and the background tasks follow as separate sentences.
    EXPECT_EQ(SubagentProgressText::summary(counts(1, 2, 0, 0), ProgressScope::conversation, 1, "en", english),
              "3 subagents: 2 completed and 1 running. Progress observed in this conversation. Each dot is an observed "
              "subagent; turns by the same subagent do not add dots. 1 background task registered.");
    EXPECT_EQ(SubagentProgressText::summary(counts(2, 0, 0, 0), ProgressScope::assignment, 0, "en", english),
              "2 subagents: 2 running. Progress observed in this assignment. Each dot is an observed subagent; turns by "
              "the same subagent do not add dots.");
    // Without children the scope and dot sentences disappear too, leaving the background tasks
    // alone, or an empty text when there are none.
    EXPECT_EQ(SubagentProgressText::summary(counts(0, 0, 0, 0), ProgressScope::assignment, 3, "en", english),
              "3 background tasks registered.");
    EXPECT_EQ(SubagentProgressText::summary({}, ProgressScope::assignment, 0, "en", english), "");
    EXPECT_EQ(SubagentProgressText::plateLabel({}, english), "0 stopped subagents.") << "0 takes the many form";
    // The key is put together from the name and the number form, here "unknown" and "one".
    EXPECT_EQ(SubagentProgressText::quantity("unknown", 1, english), "sub_progress_unknown_one") << "a missing key shows itself";
}

TEST(SubagentProgressText, helpsNameEachTile) {
    EXPECT_EQ(SubagentProgressText::childHelp("reviewer", ProgressOutcome::running, english), "reviewer \u00B7 Running");
    // An empty name counts as no name: the state stands alone, without the separating dot.
    EXPECT_EQ(SubagentProgressText::childHelp(std::string(), ProgressOutcome::stopped, english), "Stopped");
    EXPECT_EQ(SubagentProgressText::childHelp(std::nullopt, ProgressOutcome::stopped, english), "Stopped");
    const ProgressCounts five = counts(1, 2, 2, 0);
    EXPECT_EQ(SubagentProgressText::overflowHelp(ProgressOutcome::stopped, 2, true, five, english), "2 stopped subagents.");
    // The 3 comes from the argument, since these counts hold only 2 stopped children. The flag
    // chooses between the plain wording and the one that points beyond the dots.
    EXPECT_EQ(SubagentProgressText::overflowHelp(ProgressOutcome::stopped, 3, false, five, english),
              "3 stopped subagents beyond the individual dots.");
    EXPECT_EQ(SubagentProgressText::overflowHelp(std::nullopt, 2, false, five, english), "2 additional subagents.");
}

TEST(SubagentProgressText, joinsListsPerLanguageWithABoundedCache) {
    EXPECT_EQ(SubagentProgressText::joined({"a", "b", "c"}, "en"), "a, b, and c");
    EXPECT_EQ(SubagentProgressText::joined({"a", "b"}, "de"), "a und b");
    // The cache outlives a single test, so its starting size depends on what ran before. The loop
    // therefore adds new language codes until it holds 16 instead of adding a fixed number. It
    // ends only because even a one-item list creates a formatter for its language.
    int code = 0;
    while (SubagentProgressText::listFormatterCount() < 16) SubagentProgressText::joined({"x"}, "fr-x" + std::to_string(++code));
    SubagentProgressText::joined({"x"}, "en");
    EXPECT_EQ(SubagentProgressText::listFormatterCount(), 16u) << "a language already kept is reused";
    // Spanish is new while the cache is full, so the 16 entries are dropped and its formatter
    // becomes the only one.
    EXPECT_EQ(SubagentProgressText::joined({"a", "b"}, "es"), "a y b");
    EXPECT_EQ(SubagentProgressText::listFormatterCount(), 1u) << "a seventeenth language empties the cache first";
}

TEST(SubagentProgressSource, prefersTheDisplayCopyThenTheLedgerThenTheOlderRecords) {
    // A fixed clock keeps the snapshot and its subagent from depending on the time of the run.
    const TorvelClock clock([] { return timePointFromSecondsSince1970(1'700'000'000); });
    SessionSnapshot snapshot(std::nullopt, clock);
    // With no record at all the result is an empty progress for the conversation, not a missing
    // value.
    const SubagentProgress empty = SubagentProgressSource::progress(snapshot);
    EXPECT_EQ(empty, SubagentProgress(ProgressScope::conversation, "conversation"));

    // Each step adds a stronger source and leaves the weaker ones in place, so a changed answer
    // proves the precedence: older subagent records first, then the ledger, then the display copy.
    snapshot.subagents.insert_or_assign("a", SubagentState("a", "Explore", clock));
    const SubagentProgress migrated = SubagentProgressSource::progress(snapshot);
    EXPECT_EQ(migrated.entries().size(), 1u);
    EXPECT_FALSE(snapshot.subagentProgress) << "the snapshot itself is never changed";

    snapshot.subagentProgress = SubagentProgress(ProgressScope::assignment, "ledger");
    EXPECT_EQ(SubagentProgressSource::progress(snapshot).batch(), "ledger");
    snapshot.subagentProgressPresentation = SubagentProgress(ProgressScope::assignment, "shown");
    EXPECT_EQ(SubagentProgressSource::progress(snapshot).batch(), "shown");
}
