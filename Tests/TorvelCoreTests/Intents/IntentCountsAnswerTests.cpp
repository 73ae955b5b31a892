/*
 * Checks the texts given as answers about the agents: the sentence for the asked state, the line
 * listing the other states, an agent's label and the language chosen. The counts tests pass a
 * wording object that looks texts up by key, so sentences can be compared as whole strings without
 * the app's translations. Cases are tables of input and expected output, and a new rule is best
 * added as a row.
 */
#include "TorvelCore/Intents/IntentAgentLabel.h"
#include "TorvelCore/Intents/IntentCountsAnswer.h"
#include "TorvelCore/Intents/IntentLanguage.h"

#include <gtest/gtest.h>

#include <map>

namespace torvel {
namespace {

// The English texts of the keys the answers use.
class EnglishWording final : public IntentWording {
public:
    // An unknown key comes back as itself, so a text missing from the table shows up in the failed
    // comparison under its key. The map is built once, on the first call.
    std::string text(std::string_view key) const override {
        static const std::map<std::string_view, std::string> texts{
            {"status_waiting", "Needs you"},       {"intents_state_reminder", "Reminder"},
            {"chip_working", "Working"},           {"chip_pending", "Pending"},
            {"chip_done", "Done"},                 {"intents_count_none", "Nothing needs you right now"},
            {"intents_count_needs_you_one", "1 agent needs you"}, {"run_shortcut_input_many", "%@ agents need you"},
            {"intents_count_state", "%1$@: %2$@"}, {"intents_custom_agent", "Custom agent"},
        };
        const auto found = texts.find(key);
        return found == texts.end() ? std::string(key) : found->second;
    }
};

// All five parameters have the same type, so swapped arguments still compile. The order is
// needsYou, reminder, working, pending, done.
IntentFeedModel::Counts counts(std::int64_t needsYou, std::int64_t reminder, std::int64_t working,
                               std::int64_t pending, std::int64_t done) {
    IntentFeedModel::Counts tally;
    tally.needsYou = needsYou;
    tally.reminder = reminder;
    tally.working = working;
    tally.pending = pending;
    tally.done = done;
    return tally;
}

TEST(IntentCountsAnswer, countsTheAskedStateAndListsTheOthersThatHaveCards) {
    using Other = IntentCountsAnswer::Other;
    struct Case {
        IntentSessionState asked;
        IntentFeedModel::Counts counts;
        std::int64_t count;
        std::string sentence;
        std::vector<Other> others;
        std::string othersLine;
    };
    // Asking for needsYou adds the reminders: 2 and 1 give 3, and Pending is left out of the
    // others because it is 0. That state has separate sentences for none, one and many, while the
    // rest use "name: count" even for 0. In the reminder row the 5 cards of needsYou are not
    // listed among the others.
    const std::vector<Case> cases{
        {IntentSessionState::needsYou, counts(2, 1, 3, 0, 4), 3, "3 agents need you", {{"Working", 3}, {"Done", 4}},
         "Working 3 \u00b7 Done 4"},
        {IntentSessionState::needsYou, counts(1, 0, 0, 0, 0), 1, "1 agent needs you", {}, ""},
        {IntentSessionState::needsYou, counts(0, 0, 0, 0, 0), 0, "Nothing needs you right now", {}, ""},
        {IntentSessionState::working, counts(0, 0, 0, 2, 0), 0, "Working: 0", {{"Pending", 2}}, "Pending 2"},
        {IntentSessionState::reminder, counts(5, 1, 0, 0, 0), 1, "Reminder: 1", {}, ""},
        {IntentSessionState::done, counts(0, 0, 1, 0, 4), 4, "Done: 4", {{"Working", 1}}, "Working 1"},
    };
    for (const Case& c : cases) {
        // Names the row by its expected sentence, since the checks below look alike for every
        // case.
        SCOPED_TRACE(c.sentence);
        const IntentCountsAnswer answer = IntentCountsAnswer::countsAnswer(c.asked, c.counts, EnglishWording());
        EXPECT_EQ(answer.count, c.count);
        EXPECT_EQ(answer.sentence, c.sentence);
        EXPECT_EQ(answer.others, c.others);
        EXPECT_EQ(answer.othersLine(), c.othersLine);
    }
}

TEST(IntentCountsAnswer, aCustomAgentIsNamedOnlyWhileNamesAreShared) {
    // The flag says whether names are shared. Claude is named even without it, while "my-tool" is
    // hidden behind the general label until it is set.
    EXPECT_EQ(IntentAgentLabel::label("claude", false, EnglishWording()), "Claude");
    EXPECT_EQ(IntentAgentLabel::label("my-tool", false, EnglishWording()), "Custom agent");
    EXPECT_NE(IntentAgentLabel::label("my-tool", true, EnglishWording()), "Custom agent");
}

TEST(IntentLanguage, takesTheFirstPreferredLanguageOnly) {
    // A Hant script or the regions TW, HK and MO give zh-Hant, and other Chinese gives zh. For the
    // rest the region is dropped. Portuguese gives en although German comes second, an empty list
    // gives en too, and "DE" shows that case matters.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"zh-Hant-TW"}, "zh-Hant"}, {{"zh-HK"}, "zh-Hant"}, {{"zh-MO"}, "zh-Hant"}, {{"zh-TW"}, "zh-Hant"},
        {{"zh-Hans"}, "zh"},         {{"zh"}, "zh"},         {{"de-AT"}, "de"},      {{"pt-BR", "de"}, "en"},
        {{}, "en"},                  {{"ja-JP"}, "ja"},      {{"fr-CA"}, "fr"},      {{"DE"}, "en"},
    };
    for (const auto& [preferred, language] : cases) {
        // The list may be empty, and front() on an empty vector is undefined, so the message
        // checks first.
        EXPECT_EQ(IntentLanguage::macLanguage(preferred), language) << (preferred.empty() ? "" : preferred.front());
    }
}

} // namespace
} // namespace torvel
