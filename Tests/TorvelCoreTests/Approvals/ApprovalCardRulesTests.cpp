/*
 * Pins the decisions behind the approval and question cards as plain values: the headline, the
 * keys in their order, the status text, the look of option rows, and the waits used to check a
 * jump. The rules get flags and parsed input and return labels, colors or lists, so they can be
 * tested without drawing a card. Most tests are tables in which each row changes the few inputs
 * that decide the case.
 */
#include "TorvelCore/Approvals/ApprovalCardRules.h"
#include "TorvelCore/Approvals/QuestionCardRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvel {
namespace {

// A file path beats the other fields and is cut to its last component. Tool names are
// case-sensitive, so grep gets nothing, and values that are not strings are ignored. Empty text
// differs by tool: an empty Bash description gives no headline, an empty Glob pattern gives an
// empty one.
TEST(ApprovalCardRules, headlineIsTheFileThenBashDescriptionThenSearchPattern) {
    struct Case {
        const char* tool;
        const char* input;
        std::optional<std::string> headline;
    };
    const std::vector<Case> cases{
        {"Read", R"({"file_path":"a/b.txt"})", "b.txt"},
        {"Bash", R"({"file_path":"/w/run.sh","description":"Run"})", "run.sh"},
        {"Grep", R"({"file_path":"x/y.c","pattern":"p"})", "y.c"},
        {"Bash", R"({"command":"ls","description":"List files"})", "List files"},
        {"Bash", R"({"command":"ls","description":""})", std::nullopt},
        {"Bash", R"({"command":"ls","description":7})", std::nullopt},
        {"Grep", R"({"pattern":"TODO"})", "TODO"},
        {"Glob", R"({"pattern":""})", ""},
        {"grep", R"({"pattern":"TODO"})", std::nullopt},
        {"Write", R"({"file_path":3})", std::nullopt},
        {"Task", R"({"description":"d"})", std::nullopt},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(ApprovalCardRules::askHeadline(testCase.tool, JSON::parse(testCase.input)), testCase.headline)
            << testCase.tool << " " << testCase.input;
    }
    EXPECT_EQ(ApprovalCardRules::askHeadline("Read", std::nullopt), std::nullopt);
    EXPECT_EQ(ApprovalCardRules::serverName(JSON::parse(R"({"server_name":"github"})")), "github");
    EXPECT_EQ(ApprovalCardRules::serverName(JSON::parse(R"({"server_name":1})")), std::nullopt);
    // List files is the headline a Bash ask takes from its description, so the well leaves the
    // description out and the text does not appear twice. Without a headline the well has to show
    // it.
    EXPECT_FALSE(ApprovalCardRules::wellShowsDescription("Bash", "List files"));
    EXPECT_TRUE(ApprovalCardRules::wellShowsDescription("Bash", std::nullopt));
    EXPECT_TRUE(ApprovalCardRules::wellShowsDescription("Read", "b.txt"));
}

TEST(ApprovalCardRules, keysRunDenyDismissAllowOnceAndAlwaysOnlyWhenOffered) {
    // Joins each label with its hint in brackets, so one comparison covers the order of the keys
    // and the hint each one carries.
    const auto roles = [](const std::vector<ApprovalKey>& keys) {
        std::vector<std::string> labels;
        for (const ApprovalKey& key : keys) labels.push_back(key.labelKey + (key.hint ? "[" + *key.hint + "]" : ""));
        return labels;
    };
    // The hints stand in the order deny, allow once, always. Dismiss has no hint of its own, which
    // is why the row shows it bare.
    const ApprovalCardRules::KeyHints hints{"⌘N", "⌘Y", std::nullopt};
    EXPECT_EQ(roles(ApprovalCardRules::keyRow(false, hints)),
              (std::vector<std::string>{"deny[⌘N]", "dismiss", "allow_once[⌘Y]"}));
    EXPECT_EQ(roles(ApprovalCardRules::keyRow(true, {std::nullopt, "⌘Y", "⌘A"})),
              (std::vector<std::string>{"deny", "dismiss", "allow_once[⌘Y]", "always[⌘A]"}));
    // The always key is offered here without a hint, so a missing hint does not remove a key; the
    // last check below reads it at index 3.
    const std::vector<ApprovalKey> keys = ApprovalCardRules::keyRow(true, hints);
    EXPECT_EQ(keys[0].lamp, ApprovalKey::Lamp::ring);
    EXPECT_EQ(keys[1].lamp, ApprovalKey::Lamp::none);
    EXPECT_EQ(keys[2].lamp, ApprovalKey::Lamp::lit);
    EXPECT_TRUE(keys[2].primary);
    EXPECT_FALSE(keys[3].primary);

    // A count of one needs no tag. The queue position counts from one, so 1 of 3 gives 1/3, but
    // the question index counts from zero, so index 1 of 3 gives 2/3. Mixing them up shifts the
    // tag by one.
    EXPECT_EQ(ApprovalCardRules::queueTag(1, 1), std::nullopt);
    EXPECT_EQ(ApprovalCardRules::queueTag(1, 3), "1/3");
    EXPECT_EQ(QuestionCardRules::positionTag(1, 3), "2/3");
    EXPECT_EQ(QuestionCardRules::positionTag(0, 1), std::nullopt);
}

TEST(QuestionCardRules, keyRowFollowsModeItemKindAndNativeDelivery) {
    using Input = QuestionCardRules::KeyRowInput;
    struct Case {
        const char* name;
        Input input;
        std::vector<std::string> keys;
    };
    // The inputs are positional. The second is the item index, and the back key appears from index
    // 1 on. A single select gets no submit key until its other field is open, a multi select ends
    // in confirm, and an item without options ends in submit. The native question swaps deny for
    // the key that returns to Codex.
    const std::vector<Case> cases{
        {"legacy with options", {false, 0, false, true, false, false, true}, {"deny", "dismiss"}},
        {"legacy free text", {false, 0, false, false, false, false, true}, {"deny", "dismiss", "submit"}},
        {"single select, other closed", {true, 0, false, true, false, false, true}, {"deny", "dismiss"}},
        {"single select on the second item", {true, 1, false, true, false, false, true}, {"back", "deny", "dismiss"}},
        {"single select, other open", {true, 0, false, true, true, false, true}, {"deny", "dismiss", "submit"}},
        {"multi select", {true, 2, true, true, false, false, true}, {"back", "deny", "dismiss", "confirm"}},
        {"typed item", {true, 0, false, false, false, false, true}, {"deny", "dismiss", "submit"}},
        {"native question", {true, 0, true, true, false, true, false},
         {"codex_cli_answers_return", "dismiss", "confirm"}},
    };
    for (const Case& testCase : cases) {
        std::vector<std::string> labels;
        for (const QuestionKey& key : QuestionCardRules::keyRow(testCase.input)) labels.push_back(key.labelKey);
        EXPECT_EQ(labels, testCase.keys) << testCase.name;
    }
    // The skip and dismiss keys work whatever the card may do; the rest wait for it.
    for (const QuestionKey& key : QuestionCardRules::keyRow({true, 1, true, true, false, true, false})) {
        const bool alwaysUsable =
            key.role == QuestionKey::Role::returnToCodex || key.role == QuestionKey::Role::dismiss;
        EXPECT_EQ(key.enabled, alwaysUsable) << key.labelKey;
    }
}

// The rows are ordered by rank, and the first ones set lower-ranking flags too, to prove the
// order. Submitting beats uncertain, and both beat the hint for a card that is not enabled. That
// hint has a variant for ChatGPT. The background note comes last and needs an enabled card, so the
// third row shows the hint although its note flag is set.
TEST(QuestionCardRules, nativeStatusNamesTheFirstThatApplies) {
    struct Case {
        bool submitting, uncertain, enabled, chatGPT, note;
        std::optional<std::string_view> key;
    };
    const std::vector<Case> cases{
        {true, true, false, true, true, "codex_cli_answers_waiting"},
        {false, true, false, true, true, "codex_cli_answers_delivery_unknown"},
        {false, false, false, false, true, "codex_question_answer_hint"},
        {false, false, false, true, false, "codex_question_answer_hint_chatgpt"},
        {false, false, true, false, true, "codex_question_background_note"},
        {false, false, true, true, false, std::nullopt},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(QuestionCardRules::nativeDeliveryStatusKey(testCase.submitting, testCase.uncertain, testCase.enabled,
                                                             testCase.chatGPT, testCase.note),
                  testCase.key);
    }
    // Five is the number of different keys in the table above, so a new status key has to be added
    // to the list and to this count.
    EXPECT_EQ(QuestionCardRules::nativeDeliveryStatusKeys().size(), 5u);
    // The sub-task label is spoken before the question just when the flag asks for it; the label
    // alone changes nothing.
    EXPECT_EQ(QuestionCardRules::spokenQuestion("Which?", true, "Sub-task"), "Sub-task, Which?");
    EXPECT_EQ(QuestionCardRules::spokenQuestion("Which?", false, "Sub-task"), "Which?");
}

} // namespace
} // namespace torvel

#include "TorvelCore/Approvals/QuestionOptionRows.h"
#include "TorvelCore/Theme/TorvelTheme.h"

namespace torvel {
namespace {

TEST(QuestionOptionRows, onlyNativeRowsShowTheirSelectionAndCheckedRowsKeepTheirLookUnderThePointer) {
    using namespace QuestionOptionRows;
    const ThemeColor accent = TorvelTheme::needsYou;
    // The first flag lights a row by itself. The third, the selection, counts only together with
    // the second, the native flag, so a selected row that is not native stays dark.
    EXPECT_FALSE(optionRowLit(false, false, true));
    EXPECT_TRUE(optionRowLit(false, true, true));
    EXPECT_TRUE(optionRowLit(true, false, false));
    EXPECT_EQ(optionRowLook(optionRowLit(false, false, true), accent), optionRowLook(false, accent));
    EXPECT_EQ(optionRowLook(false, accent), (Look{TorvelTheme::surface, TorvelTheme::hairlineCrisp, 0.75}));
    EXPECT_EQ(optionRowLook(true, accent), (Look{TorvelTheme::surfaceHover, accent.withAlpha(0.4), 1.0}));
    EXPECT_EQ(marker(true), "\u25B8");
    // An unmarked row gets a space, not an empty string.
    EXPECT_EQ(marker(false), " ");
    EXPECT_TRUE(carriesSelectedTrait(true, true));
    EXPECT_FALSE(carriesSelectedTrait(false, true));

    // A checked row looks the same whether or not the pointer is on it. The pointer changes the
    // look of an unchecked row alone, with the hover surface and a border at 0.2 alpha.
    EXPECT_EQ(multiSelectRowLook(true, true, accent), multiSelectRowLook(true, false, accent));
    EXPECT_EQ(multiSelectRowLook(true, false, accent).fill, accent.withAlpha(0.12));
    EXPECT_EQ(multiSelectRowLook(false, true, accent),
              (Look{TorvelTheme::surfaceHover, accent.withAlpha(0.2), 1.0}));
    EXPECT_EQ(multiSelectRowLook(false, false, accent).labelOpacity, 0.75);

    // Row numbers start at 1. Zero and negative values have no number to show and become an
    // ellipsis.
    const std::vector<std::pair<std::int64_t, std::string>> numbers{{1, "1."}, {12, "12."}, {0, "\u2026"}, {-1, "\u2026"}};
    for (const auto& [index, expected] : numbers) EXPECT_EQ(numberText(index), expected) << index;
}

} // namespace
} // namespace torvel

#include "TorvelCore/Approvals/JumpCheckPlan.h"

namespace torvel {
namespace {

// A disabled setting, a remote session or a jump that does not apply gives the default plan. A
// jump through herdr counts as landed at once and has no waits. Others are polled, a failed jump
// included, and the two Claude targets get the waits 1.0 and 2.0 on top of the common three.
TEST(JumpCheckPlan, onlyAnAskedForLocalJumpIsCheckedAndTheDesktopAppGetsLongerWaits) {
    using Kind = JumpCheckPlan::Kind;
    const JumpOutcome failed = JumpOutcome::failed(JumpFailure::paneNotFound("%1"));
    struct Case {
        const char* name;
        JumpOutcome outcome;
        bool enabled, remote;
        JumpCheckPlan plan;
    };
    const std::vector<Case> cases{
        {"setting off", JumpOutcome::succeeded("tmux"), false, false, {}},
        {"remote", JumpOutcome::succeeded("tmux"), true, true, {}},
        {"not applicable", JumpOutcome::notApplicable(), true, false, {}},
        {"herdr", JumpOutcome::succeeded("herdr"), true, false, {Kind::landedAtOnce, {}}},
        {"terminal", JumpOutcome::succeeded("tmux"), true, false, {Kind::poll, {0.12, 0.32, 0.64}}},
        {"failed", failed, true, false, {Kind::poll, {0.12, 0.32, 0.64}}},
        {"desktop app", JumpOutcome::succeeded("claude-app"), true, false, {Kind::poll, {0.12, 0.32, 0.64, 1.0, 2.0}}},
        {"chat link", JumpOutcome::succeeded("claude-chat-link"), true, false,
         {Kind::poll, {0.12, 0.32, 0.64, 1.0, 2.0}}},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(JumpCheckPlan::make(testCase.outcome, testCase.enabled, testCase.remote), testCase.plan)
            << testCase.name;
    }
}

} // namespace
} // namespace torvel
