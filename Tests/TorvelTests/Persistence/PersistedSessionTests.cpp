/*
 * Builds one small JSON element, changes a single thing in it and checks whether fromJSON gives a
 * record or refuses. The rule under test has two sides: a null or missing optional key reads as
 * absent, while a missing required key or a present value of the wrong type, range or form refuses
 * the element. The nested task and account records follow the same split, and PromptDraft is
 * checked for its saved shape and for what makes it count as empty.
 */
#include "Torvel/Persistence/PersistedSession.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace torvel {
namespace {

// Holds exactly the four required keys, so a refusal in a test can only come from the one key that
// test removed or added.
JSON minimalElement() {
    return JSON{{"sessionId", "s1"},
                {"source", "codex"},
                {"startTime", "2025-03-01T09:15:02Z"},
                {"lastActivity", "2025-03-01T09:20:00Z"}};
}

// Takes the element by value and returns the changed copy, so a shared constant such as `stall`
// can feed several cases without one case altering the next. An existing key is overwritten, a new
// one is added.
JSON with(JSON element, const std::string& key, JSON value) {
    element[key] = std::move(value);
    return element;
}

TEST(PersistedSession, readsNullsAsAbsentAndIgnoresUnknownKeys) {
    JSON element = minimalElement();
    // Null stands in for a string, a flag, a nested record and a three-state flag here; each must
    // read the same as a key that was left out.
    element["cwd"] = nullptr;
    element["parked"] = nullptr;
    element["limitStall"] = nullptr;
    element["codexDaemonHosted"] = nullptr;
    element["aKeyFromANewerVersion"] = JSON{{"nested", true}};
    element["manualRestPhase"] = "Pending";  // any text: the restore decides what it means

    // The unknown key holds a whole object, so the reader must pass over structured values too,
    // not just plain ones.
    const auto record = PersistedSession::fromJSON(element);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->sessionId, "s1");
    EXPECT_EQ(record->source, "codex");
    EXPECT_EQ(record->startTime, timePointFromSecondsSince1970(1740820502));
    EXPECT_FALSE(record->cwd);
    EXPECT_FALSE(record->parked);
    EXPECT_FALSE(record->limitStall);
    EXPECT_FALSE(record->codexDaemonHosted);
    EXPECT_FALSE(record->coworkAuditDriven);
    EXPECT_EQ(record->manualRestPhase, "Pending");

    // An explicit false reads back, so the restore can tell it from an absent value.
    EXPECT_EQ(PersistedSession::fromJSON(with(minimalElement(), "coworkAuditDriven", false))->coworkAuditDriven, false);
    // The comparison is between an optional and false: an absent value is not equal to false, so
    // this fails if the reader turns an explicit false into absent.
    EXPECT_EQ(PersistedSession::fromJSON(with(minimalElement(), "codexDaemonHosted", false))->codexDaemonHosted, false);
}

TEST(PersistedSession, refusesAnElementMissingARequiredKey) {
    // Required keys differ from optional ones in how null counts: the element is refused both when
    // the key is erased and when it is there with null.
    for (const std::string key : {"sessionId", "source", "startTime", "lastActivity"}) {
        JSON element = minimalElement();
        element.erase(key);
        EXPECT_FALSE(PersistedSession::fromJSON(element)) << key;
        EXPECT_FALSE(PersistedSession::fromJSON(with(minimalElement(), key, nullptr))) << key << " null";
    }
    // A top-level value that is not an object must give no record, and must not throw on the key
    // lookups.
    EXPECT_FALSE(PersistedSession::fromJSON(JSON::array()));
}

TEST(PersistedSession, refusesAPresentValueThatDoesNotRead) {
    // A stall that reads well as it stands, so the two limitStall cases fail only through the
    // field they replace.
    const JSON stall = {{"sentence", "Limit"}, {"occurredAt", "2025-03-01T09:15:02Z"}, {"source", "transcript"}};
    // Each pair puts one bad value into an otherwise good element. 2147483648 is one more than a
    // signed 32-bit number can hold, and 1.5 is a number but not a whole one. Dates need the T,
    // the Z and no fraction of a second. Nested records are refused for one missing or mistyped
    // key, which refuses the whole session element with them.
    const std::vector<std::pair<std::string, JSON>> cases = {
        {"sessionId", 12},
        {"cwd", 5},
        {"cwd", JSON::array({"a"})},
        {"cliPid", "12"},
        {"cliPid", 2147483648LL},
        {"cliPid", 1.5},
        {"startTime", "2025-03-01 09:15:02"},
        {"startTime", "2025-03-01T09:15:02.500Z"},
        {"reminderDueAt", 1740820502},
        {"parked", "true"},
        {"codexDaemonHosted", 1},
        {"manualRestPhase", 3},
        {"sessionTitleSource", "userRename"},
        {"closedSubagentIds", JSON::array({"a", 1})},
        {"monitorTaskIds", "m1"},
        {"capturedEnvironment", JSON{{"TMUX", 1}}},
        {"inheritedEnvironment", JSON::array()},
        {"limitStall", with(stall, "source", "bogus")},
        {"limitStall", with(stall, "sentence", "   ")},
        {"serverWait", JSON{{"occurredAt", "2025-03-01T09:15:02Z"}}},
        {"backgroundLedger", JSON::array({JSON{{"startedAt", "2025-03-01T09:15:02Z"}}})},
        {"backgroundLedger", JSON{{"toolUseId", "t"}}},
        {"accountFirst", JSON{{"accountUuid", "a"}, {"store", "s"}}},
        {"accountLatest", JSON{{"accountUuid", "a"}, {"store", 1}, {"observedAt", "2025-03-01T09:15:02Z"}}},
        {"promptDrafts", JSON{{"question:tool:t", JSON{{"text", "a"}, {"answers", JSON::object()}}}}},
        {"promptDrafts", JSON{{"question:tool:t", JSON{{"text", "a"}, {"answers", JSON{{"0", 1}}}, {"questionIndex", 0}}}}},
        {"claudeAgentListIdentity", JSON{{"sessionID", "s"}}},
        {"subagentProgress", JSON::object()},
        {"projectAssociation", JSON{{"conversationKey", "c"}}},
        {"doneActivityFrontier", JSON{{"decision", -1}}},
    };
    for (const auto& [key, value] : cases) {
        EXPECT_FALSE(PersistedSession::fromJSON(with(minimalElement(), key, value))) << key << " = " << value.dump();
    }
}

TEST(PersistedSession, nestedSavedRecordsKeepTheirRequiredKeys) {
    const JSON task = {{"toolUseId", "t1"}, {"startedAt", "2025-03-01T09:15:02Z"}};
    // Only the tool use id and the start time are needed. The task id stays absent and the monitor
    // flag defaults to false.
    const auto minimalTask = PersistedBackgroundTask::fromJSON(task);
    ASSERT_TRUE(minimalTask.has_value());
    EXPECT_FALSE(minimalTask->backgroundTaskId);
    EXPECT_FALSE(minimalTask->isMonitor);
    // An explicit false and a missing flag give equal tasks, so both forms of the file mean the
    // same thing.
    EXPECT_EQ(PersistedBackgroundTask::fromJSON(with(task, "isMonitor", false)), minimalTask);
    EXPECT_EQ(minimalTask->toJSON(), task) << "a task that is no monitor writes no flag";
    // Only true is written, the counterpart of the silent false above; a reader can therefore take
    // a missing flag as false.
    const PersistedBackgroundTask monitor{"t1", "b1", {}, true};
    EXPECT_EQ(monitor.toJSON().value("isMonitor", JSON()), JSON(true));

    const JSON observation = {{"accountUuid", "a"}, {"store", "s"}, {"observedAt", "2025-03-01T09:15:02Z"}};
    ASSERT_TRUE(PersistedAccountObservation::fromJSON(observation));
    for (const std::string key : {"accountUuid", "store", "observedAt"}) {
        JSON missing = observation;
        missing.erase(key);
        EXPECT_FALSE(PersistedAccountObservation::fromJSON(missing)) << key;
    }
}

TEST(PromptDraft, savesAllThreeKeysAndCountsOnlyTextAndAnswersAsContent) {
    const PromptDraft draft{"typed", {{"0", "Yes"}, {"2", "Later"}}, 2};
    const JSON json = draft.toJSON();
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(json, (JSON{{"text", "typed"}, {"answers", {{"0", "Yes"}, {"2", "Later"}}}, {"questionIndex", 2}}));
    EXPECT_EQ(PromptDraft::fromJSON(json), draft);
    // A default draft still writes the three keys, because the reader refuses a draft with one of
    // them missing.
    EXPECT_EQ(PromptDraft{}.toJSON(), (JSON{{"text", ""}, {"answers", JSON::object()}, {"questionIndex", 0}}));

    // White space alone is no content, and neither is the question index: index 3 with blank text
    // is still empty, while one answer with no text is not.
    EXPECT_TRUE((PromptDraft{" \n\t", {}, 3}.isEmpty()));
    EXPECT_FALSE((PromptDraft{"", {{"0", "Yes"}}, 0}.isEmpty()));
    EXPECT_FALSE((PromptDraft{" a ", {}, 0}.isEmpty()));
}

} // namespace
} // namespace torvel
