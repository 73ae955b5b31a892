/*
 * Drives QuestionCardState without a view: a test builds Inputs, wraps them in a Card whose
 * callbacks record what the state sends out, calls the state's methods in the order a user's
 * clicks and typing would, and checks the recordings. legacy() makes a single question answered
 * with one string, while items() makes a list whose answers go out together as a map once the last
 * item is answered. Card calls shown() while it is built, so a draft is already restored and the
 * focus reported when a test makes its first call.
 */
#include "Torvel/Approvals/QuestionCardState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvel {
namespace {

// The same string fills the payload's question and the item's second field, so the expected answer
// maps below can be keyed by the question text. Passing nullopt for the options makes an item that
// is answered by typing.
AskUserQuestionItem item(const std::string& question, std::optional<std::vector<std::string>> options,
                         bool multiSelect = false, bool allowsOther = true, bool isSecret = false) {
    return AskUserQuestionItem{QuestionPayload(question, std::move(options), std::nullopt, std::nullopt, isSecret),
                               question, multiSelect, allowsOther};
}

// The card with every action it calls recorded.
struct Card {
    // The callbacks capture this Card's address, so a Card has to stay where it was built; a copy
    // or a move would leave them writing into the old object.
    explicit Card(QuestionCardState::Inputs inputs)
        : state(std::move(inputs), QuestionCardState::Actions{
                                       [this](const std::string& answer) { answers.push_back(answer); },
                                       [this](const QuestionCardState::Answers& all) { multi.push_back(all); },
                                       [this](const PromptDraft& draft) { drafts.push_back(draft); },
                                       [this](bool focused) { focus.push_back(focused); },
                                   }) {
        state.shown();
    }

    // Declared before state because members are built in this order and destroyed in reverse: the
    // recorders exist before the state can call back and outlive it.
    std::vector<std::string> answers;
    std::vector<QuestionCardState::Answers> multi;
    std::vector<PromptDraft> drafts;
    std::vector<bool> focus;
    QuestionCardState state;
};

// allQuestions stays untouched, which is what puts the state on the single-question path; nullopt
// options then mean a free-text answer.
QuestionCardState::Inputs legacy(std::optional<std::vector<std::string>> options) {
    QuestionCardState::Inputs inputs;
    inputs.options = std::move(options);
    return inputs;
}

QuestionCardState::Inputs items(std::vector<AskUserQuestionItem> all) {
    QuestionCardState::Inputs inputs;
    inputs.allQuestions = std::move(all);
    return inputs;
}

TEST(QuestionCardState, legacyOptionsAnswerAtOnceAndFreeTextGoesOutAsTyped) {
    Card options(legacy(std::vector<std::string>{"Yes", "No"}));
    // Showing the card reports focus exactly once, before anything is clicked.
    EXPECT_EQ(options.focus, std::vector<bool>{true});
    options.state.chooseOption(1);
    EXPECT_EQ(options.answers, std::vector<std::string>{"No"});
    EXPECT_EQ(options.state.selectedIndex(), 1);
    EXPECT_TRUE(options.state.answersByIndex().empty()) << "legacy answers are never recorded";
    // Two options give the valid indices 0 and 1, so 5 is ignored and the answer count stays at
    // one.
    options.state.chooseOption(5);
    EXPECT_EQ(options.answers.size(), 1u);

    Card typed(legacy(std::nullopt));
    typed.state.submitTyped();
    EXPECT_TRUE(typed.answers.empty()) << "nothing typed";
    // Blanks count as an answer: only the empty string is held back, and the text is not trimmed
    // on its way out.
    typed.state.setTextInput("   ");
    typed.state.submitTyped();
    EXPECT_EQ(typed.answers, std::vector<std::string>{"   "});
    // The one draft comes from setTextInput(); neither submitTyped() call adds another.
    ASSERT_EQ(typed.drafts.size(), 1u);
    EXPECT_EQ(typed.drafts[0].text, "   ");
    EXPECT_TRUE(typed.drafts[0].answers.empty());
}

TEST(QuestionCardState, singleSelectItemsWalkForwardBackAndSendEveryAnswerInItemOrder) {
    Card card(items({item("First?", std::vector<std::string>{"A", "B"}), item("Second?", std::vector<std::string>{"C", "D"}),
                     item("Third?", std::vector<std::string>{"E"})}));
    // The first call answers item 0 with "A" and moves on, so the second one acts on item 1 and
    // records "C". That leaves the card on item 2.
    card.state.chooseOption(0);
    card.state.chooseOption(0);
    EXPECT_EQ(card.state.currentQuestionIndex(), 2);
    card.state.goBack();
    EXPECT_EQ(card.state.currentQuestionIndex(), 1);
    EXPECT_EQ(card.state.selectedIndex(), std::nullopt) << "the item returned to shows no earlier selection";
    // Replaces the "C" recorded for item 1 with "D" and moves forward again. Nothing is sent yet,
    // since the third item is still open.
    card.state.chooseOption(1);
    EXPECT_TRUE(card.multi.empty());
    card.state.chooseOption(0);
    ASSERT_EQ(card.multi.size(), 1u);
    EXPECT_EQ(card.multi[0], (QuestionCardState::Answers{{"First?", "A"}, {"Second?", "D"}, {"Third?", "E"}}));
    // Each step reported its draft once, with the answers so far under decimal keys.
    ASSERT_EQ(card.drafts.size(), 4u);
    // Entry 2 is the one goBack() reported: the index has dropped to 1, but the answer "C" given
    // there stays recorded until another takes its place.
    EXPECT_EQ(card.drafts[2].questionIndex, 1);
    EXPECT_EQ(card.drafts[2].answers, (std::map<std::string, std::string>{{"0", "A"}, {"1", "C"}}));
    // The last draft belongs to the change from "C" to "D". The choice on the final item sends the
    // answers without a draft of its own.
    EXPECT_EQ(card.drafts.back().questionIndex, 2);

    // A list of one item still answers through the map callback, not through the single-string
    // one.
    Card one(items({item("Only?", std::vector<std::string>{"X", "Y"})}));
    one.state.chooseOption(1);
    EXPECT_EQ(one.multi, (std::vector<QuestionCardState::Answers>{{{"Only?", "Y"}}}));
}

TEST(QuestionCardState, multiSelectJoinsCheckedLabelsInOptionOrderWithTheOtherTextLast) {
    Card card(items({item("Colours?", std::vector<std::string>{"Red", "Green", "Blue"}, true)}));
    card.state.confirmMultiSelect();
    EXPECT_TRUE(card.multi.empty()) << "nothing checked";
    // Opening Other is not an answer in itself; without text in it, confirming still sends
    // nothing.
    card.state.toggleOther();
    card.state.confirmMultiSelect();
    EXPECT_TRUE(card.multi.empty()) << "the Other box is open but empty";
    // Checked in the order 2, 0 to show that the click order is lost: the labels are joined by
    // option index, giving "Red, Blue", and "teal" follows.
    card.state.chooseOption(2);
    card.state.chooseOption(0);
    card.state.setOtherText("teal");
    card.state.submitOtherByReturn();
    EXPECT_TRUE(card.multi.empty()) << "Return in a multi-select Other box does nothing";
    card.state.confirmMultiSelect();
    ASSERT_EQ(card.multi.size(), 1u);
    EXPECT_EQ(card.multi[0], (QuestionCardState::Answers{{"Colours?", "Red, Blue, teal"}}));

    Card toggled(items({item("Colours?", std::vector<std::string>{"Red"}, true)}));
    toggled.state.toggleOther();
    toggled.state.setOtherText("teal");
    // The second toggle closes the row and drops its text, so the third one opens an empty box.
    toggled.state.toggleOther();
    EXPECT_EQ(toggled.state.otherText(), "") << "closing the Other row empties it";
    toggled.state.toggleOther();
    EXPECT_EQ(toggled.state.otherText(), "");
    toggled.state.chooseOption(0);
    toggled.state.chooseOption(0);
    EXPECT_TRUE(toggled.state.selectedIndices().empty()) << "a second click unchecks";
}

TEST(QuestionCardState, singleSelectOtherAndTypedItemsAdvanceWithTheirText) {
    Card card(items({item("Pick?", std::vector<std::string>{"A"}), item("Why?", std::nullopt)}));
    card.state.toggleOther();
    EXPECT_TRUE(card.state.showOtherInput());
    // With an empty box the key does nothing and the card stays on item 0.
    card.state.submitOtherByKey();
    EXPECT_EQ(card.state.currentQuestionIndex(), 0) << "empty Other text";
    card.state.setOtherText("mine");
    card.state.submitOtherByReturn();
    EXPECT_EQ(card.state.currentQuestionIndex(), 1);
    // Moving on closes the Other box, so it does not stay open over the next item.
    EXPECT_FALSE(card.state.showOtherInput());
    card.state.setTextInput("because");
    card.state.submitTyped();
    ASSERT_EQ(card.multi.size(), 1u);
    EXPECT_EQ(card.multi[0], (QuestionCardState::Answers{{"Pick?", "mine"}, {"Why?", "because"}}));
}

TEST(QuestionCardState, nothingIsRecordedOrSentWhileTheCardMayNotAnswer) {
    // The pairs are answerEnabled and isSubmitting: first a card that is not enabled, then one
    // that is enabled but already sending.
    for (const auto& [enabled, submitting] : std::vector<std::pair<bool, bool>>{{false, false}, {true, true}}) {
        QuestionCardState::Inputs inputs = items({item("Pick?", std::vector<std::string>{"A", "B"}, true),
                                                  item("Typed?", std::nullopt)});
        inputs.answerEnabled = enabled;
        inputs.isSubmitting = submitting;
        Card card(std::move(inputs));
        card.state.chooseOption(0);
        card.state.confirmMultiSelect();
        // Called directly, past the option and confirm handlers, to show that the check also holds
        // in the step that records an answer.
        card.state.advanceWithAnswer("forced");
        EXPECT_TRUE(card.state.answersByIndex().empty());
        EXPECT_TRUE(card.multi.empty());

        QuestionCardState::Inputs legacyInputs = legacy(std::vector<std::string>{"Yes"});
        legacyInputs.answerEnabled = enabled;
        legacyInputs.isSubmitting = submitting;
        Card legacyCard(std::move(legacyInputs));
        legacyCard.state.chooseOption(0);
        EXPECT_TRUE(legacyCard.answers.empty());
    }
}

TEST(QuestionCardState, draftsRestoreTheItemTheAnswersAndTheTextIntoTheRightField) {
    const std::vector<AskUserQuestionItem> three{item("A?", std::vector<std::string>{"a"}),
                                                 item("B?", std::vector<std::string>{"b"}), item("C?", std::nullopt)};
    // The fields after draft are what the card should hold once it is restored; recorded is keyed
    // by item index, not by the decimal strings of the draft.
    struct Case {
        const char* name;
        QuestionCardState::Inputs inputs;
        PromptDraft draft;
        int index;
        std::string textInput, otherText;
        bool otherOpen;
        std::map<int, std::string> recorded;
    };
    // Takes the inputs by value, so the const case stays as it is and the card gets its own copy
    // with the draft set.
    const auto with = [](QuestionCardState::Inputs inputs, PromptDraft draft) {
        inputs.initialDraft = std::move(draft);
        return inputs;
    };
    // Drafts are written as text, answers, index. With three items the valid indices are 0 to 2,
    // so 3 and -1 both fall back to 0. Text goes to the field the current question uses: Other,
    // opened for it, when there are options, and the typed field when there are none.
    const std::vector<Case> cases{
        {"answers by decimal key, others ignored", items(three), {"", {{"0", "a"}, {"x", "?"}}, 2}, 2, "", "", false,
         {{0, "a"}}},
        {"index at the count", items(three), {"", {}, 3}, 0, "", "", false, {}},
        {"negative index", items(three), {"", {}, -1}, 0, "", "", false, {}},
        {"text on an item with options opens Other", items(three), {"half", {}, 1}, 1, "", "half", true, {}},
        {"text on a typed item", items(three), {"half", {}, 2}, 2, "half", "", false, {}},
        {"legacy without options", legacy(std::nullopt), {"half", {}, 0}, 0, "half", "", false, {}},
        {"legacy with options", legacy(std::vector<std::string>{"Yes"}), {"half", {}, 0}, 0, "", "half", true, {}},
    };
    for (const Case& testCase : cases) {
        Card card(with(testCase.inputs, testCase.draft));
        EXPECT_EQ(card.state.currentQuestionIndex(), testCase.index) << testCase.name;
        EXPECT_EQ(card.state.textInput(), testCase.textInput) << testCase.name;
        EXPECT_EQ(card.state.otherText(), testCase.otherText) << testCase.name;
        EXPECT_EQ(card.state.showOtherInput(), testCase.otherOpen) << testCase.name;
        EXPECT_EQ(card.state.answersByIndex(), testCase.recorded) << testCase.name;
        EXPECT_TRUE(card.drafts.empty()) << testCase.name << ": restoring reports nothing";
    }
}

TEST(QuestionCardState, aNativeQuestionReportsItsLastAnswerBeforeSendingAndRestoresItSelected) {
    QuestionCardState::Inputs inputs =
        items({item("A?", std::vector<std::string>{"a1", "a2"}), item("B?", std::vector<std::string>{"b1", "b2"})});
    inputs.returnToCodex = true;
    // Copies the inputs, because the same ones are used again below with the draft added.
    Card card(inputs);
    card.state.chooseOption(0);
    card.state.chooseOption(1);
    ASSERT_EQ(card.multi.size(), 1u);
    // Here the final choice does report a draft, unlike in an ordinary list: the index stays at 1
    // and "b2" is already among the answers.
    const PromptDraft last = card.drafts.back();
    EXPECT_EQ(last.questionIndex, 1);
    EXPECT_EQ(last.answers, (std::map<std::string, std::string>{{"0", "a1"}, {"1", "b2"}}));

    inputs.initialDraft = last;
    Card again(inputs);
    EXPECT_EQ(again.state.currentQuestionIndex(), 1);
    // The draft holds the label "b2", not an index; matching it against the item's options gives 1
    // back. A label found there also leaves Other closed.
    EXPECT_EQ(again.state.selectedIndex(), 1);
    EXPECT_FALSE(again.state.showOtherInput());
}

TEST(QuestionCardState, aSecretAskNeverReportsADraft) {
    Card card(items({item("Token?", std::nullopt, false, true, true)}));
    EXPECT_TRUE(card.state.currentIsSecret());
    card.state.setTextInput("hunter2");
    card.state.submitTyped();
    // Both typing and submitting ran, yet no draft came out; the answer itself is still sent.
    EXPECT_TRUE(card.drafts.empty());
    EXPECT_EQ(card.multi, (std::vector<QuestionCardState::Answers>{{{"Token?", "hunter2"}}}));

    QuestionCardState::Inputs single = legacy(std::nullopt);
    // The single-question inputs have no item to carry the secret mark, so it is set on the inputs
    // themselves.
    single.legacySecret = true;
    Card legacyCard(single);
    legacyCard.state.setTextInput("hunter2");
    EXPECT_TRUE(legacyCard.drafts.empty());
}

} // namespace
} // namespace torvel
