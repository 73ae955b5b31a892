/*
 * Checks the two ways MachineStartedTurn tells that no person wrote a turn. The first looks at the
 * prompt's text alone and asks whether it opens with one of the known wrapper tags. The second
 * looks at a parsed transcript record, where the origin and other marks decide.
 */
#include "TorvelCore/Claude/MachineStartedTurn.h"

#include "TorvelCoreTests/Claude/TaskNotificationRecords.h"
#include "TorvelCoreTests/Transcripts/CompactionRecords.h"

#include <gtest/gtest.h>

#include <string>

using namespace torvel;

TEST(MachineStartedTurn, tellsThePromptsClaudeCodeStartsATurnWithFromTypedOnes) {
    struct Case {
        std::string prompt;
        bool machine;
    };
    // The tag must open the prompt, after optional whitespace and one optional bracketed prefix
    // such as "[10:04]". The prefix must hold something and may not run long: "[]" and 81
    // characters are both refused. Tag names are matched whole and by case, so "<waker>" and
    // "<Task-Notification>" count as typed.
    const Case cases[] = {
        {"<task-notification>\n<task-id>b1</task-id>", true},
        {" \n\t<task-notification><task-id>b1</task-id>", true},
        {"<wake reason=\"scheduled\">check the build</wake>", true},
        {"<relay from=\"other\">\nhello</relay>", true},
        {"<system-reminder>\nThe session resumed.</system-reminder>", true},
        {"<system-note>", true},
        {"<cross-session-message sender=\"abc\">hi</cross-session-message>", true},
        {"<agent-message>done</agent-message>", true},
        {"[10:04] <wake>check</wake>", true},
        {"[2027-01-02 10:04]\t<relay>hi</relay>", true},
        {"[note]<wake>", true},
        // Typed by a person, whatever tags they hold.
        {"Please fix the parser", false},
        {"see <task-notification> below", false},
        {"<Task-Notification>", false},
        {"<waker>not a wrapper</waker>", false},
        {"<div>Use a wrapper</div>", false},
        {"[] <wake>", false},
        {"[" + std::string(81, 'x') + "] <wake>", false},
        {"", false},
        {"  \n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MachineStartedTurn::isMachinePrompt(c.prompt), c.machine) << c.prompt;

    // The narrower question: "<wake>" starts a machine turn but is no task notification, and the
    // tag must again come first.
    EXPECT_TRUE(MachineStartedTurn::isTaskNotification("\n <task-notification><task-id>b1</task-id>"));
    EXPECT_FALSE(MachineStartedTurn::isTaskNotification("<wake>check</wake>"));
    EXPECT_FALSE(MachineStartedTurn::isTaskNotification("please read <task-notification>"));
}

TEST(MachineStartedTurn, tellsTheRecordsNoPersonWroteByTheirOrigin) {
    namespace records = torvel::testing::TaskNotificationRecords;
    // In this table each harness record is a machine record too, but not the reverse: an agent's
    // report and a scheduled prompt are machine only.
    struct Case {
        const char* name;
        std::string record;
        bool machine;
        bool harness;
    };
    // When the origin is missing, is a plain string or has no kind, the record counts as a
    // person's, so a user's prompt is not lost for want of a mark.
    const Case cases[] = {
        {"the user's prompt", records::humanPrompt, false, false},
        {"a background agent's report", records::notification, true, false},
        {"the meta record before it", records::metaReminder, true, true},
        {"a compaction's summary", torvel::testing::CompactionRecords::claudeSummary, true, true},
        {"an origin of another kind", R"({"type":"user","origin":{"kind":"scheduled"},"message":{"content":"check"}})", true,
         false},
        {"a release that names no origin", R"({"type":"user","message":{"content":"fix it"}})", false, false},
        {"an origin that is no object", R"({"type":"user","origin":"human","message":{"content":"fix it"}})", false, false},
        {"an origin without a kind", R"({"type":"user","origin":{},"message":{"content":"fix it"}})", false, false},
    };
    for (const Case& c : cases) {
        const JSON record = JSON::parse(c.record);
        EXPECT_EQ(MachineStartedTurn::isMachineRecord(record), c.machine) << c.name;
        EXPECT_EQ(MachineStartedTurn::isHarnessRecord(record), c.harness) << c.name;
    }
}
