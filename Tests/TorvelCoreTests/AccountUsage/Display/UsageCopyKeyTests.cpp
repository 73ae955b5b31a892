/*
 * Pins the set of wording keys for the usage panel and the English text behind them. keyShapes()
 * is a hand-written copy of the key list with each format's argument count; the first test
 * compares it with UsageCopyKeys::allCases, and the argument test then walks it to try the formats
 * one by one. The other tests cover the way from raw name back to key, exact sentences, plural
 * pairs and the named sublists. A new key therefore needs an entry here at the same position as in
 * allCases.
 */
#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// arguments counts the values a format must show, so 0 stands for fixed wording.
struct KeyShape {
    std::string raw;
    int arguments;
};

// Every key in declaration order with the number of text arguments its format takes.
const std::vector<KeyShape>& keyShapes() {
    // Order matters, since the entries are compared with allCases by index. A wrong count shows up
    // in the argument test instead: too high and a marker is missing from the text, too low and
    // the spare marker appears in it.
    static const std::vector<KeyShape> shapes{
        {"um_nav", 0}, {"um_title", 0}, {"um_instruction", 0}, {"um_order", 0}, {"um_done", 0},
        {"um_total_zero", 0}, {"um_total_one", 0}, {"um_total_many", 1}, {"um_missing_one", 0},
        {"um_missing_many", 1}, {"um_clear", 0}, {"um_clear_ax", 0}, {"um_nav_ax", 1}, {"um_account_ax", 1},
        {"um_account_plan_ax", 2}, {"um_no_recent", 0}, {"um_empty", 0}, {"um_settings", 0},
        {"um_settings_ax", 0}, {"um_five", 0}, {"um_week", 0}, {"um_limit_five", 0}, {"um_limit_week", 0},
        {"um_used", 1}, {"um_used_high", 1}, {"um_reset", 1}, {"um_reset_unknown", 0}, {"um_no_reading", 0},
        {"um_absent_ax", 1}, {"um_age", 1}, {"um_today", 1}, {"um_left_one", 1}, {"um_left_many", 1},
        {"um_less_minute", 0}, {"um_over_days", 0}, {"um_days_one", 1}, {"um_days_many", 1},
        {"um_hours_one", 1}, {"um_hours_many", 1}, {"um_minutes_one", 1}, {"um_minutes_many", 1},
        {"um_duration_join", 2}, {"um_window_help", 4}, {"um_window_help_high", 4}, {"um_window_ax", 4},
        {"um_window_ax_high", 4}, {"um_window_no_reset_ax", 2}, {"um_window_no_reset_ax_high", 2},
        {"um_pct_left", 1}, {"um_pct_left_low", 1}, {"um_window_help_left", 5}, {"um_window_help_left_low", 5},
        {"um_window_ax_left", 5}, {"um_window_ax_left_low", 5}, {"um_window_no_reset_ax_left", 3},
        {"um_window_no_reset_ax_left_low", 3}, {"um_compact_left", 1}, {"um_pct_left_limit", 1},
        {"um_used_limit", 1}, {"um_window_help_left_limit", 5}, {"um_window_help_limit", 4},
        {"um_window_ax_left_limit", 5}, {"um_window_ax_limit", 4}, {"um_window_no_reset_ax_left_limit", 3},
        {"um_window_no_reset_ax_limit", 2}, {"um_head", 0}, {"um_head_ax", 1}, {"um_main", 0},
        {"um_orphan_one", 0}, {"um_orphan_many", 1}, {"um_main_first", 0}, {"um_withheld_ax", 1},
        {"um_head_five", 0}, {"um_head_week", 0}, {"um_reading_ax", 1}, {"um_idle", 0}, {"um_idle_ax", 2},
        {"um_idle_ax_left", 2}, {"um_login_followed", 2}, {"um_turn_on", 0}, {"um_turn_on_ax", 0},
        {"um_details_other_used", 1}, {"um_details_open_ax", 1}, {"um_details_activity_ax", 1},
        {"um_not_signed_in", 0}, {"um_no_five_limit", 0}, {"um_no_five_limit_ax", 1}, {"um_checks_off", 0},
        {"um_former_environment", 1}, {"um_former_environment_nth", 2}, {"um_previous_account", 0},
        {"um_previous_account_nth", 1}, {"um_remove_from_list", 0},
    };
    return shapes;
}

// markers(3) gives <1>, <2> and <3>. The brackets keep a marker from matching a digit in the
// wording itself, or <1> from matching inside <10>.
std::vector<std::string> markers(int count) {
    std::vector<std::string> values;
    for (int i = 1; i <= count; ++i) values.push_back("<" + std::to_string(i) + ">");
    return values;
}

} // namespace

TEST(UsageCopyKey, listsEveryKeyInOrderUnderItsOwnName) {
    // Ends the test on a length mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(UsageCopyKeys::allCases.size(), keyShapes().size());
    std::set<std::string> seen;
    for (std::size_t i = 0; i < keyShapes().size(); ++i) {
        const std::string raw(UsageCopyKeys::rawValue(UsageCopyKeys::allCases[i]));
        EXPECT_EQ(raw, keyShapes()[i].raw) << i;
        // insert reports false in second when the name is already in the set, which catches two
        // keys sharing one raw value.
        EXPECT_TRUE(seen.insert(raw).second) << "repeated " << raw;
    }
    EXPECT_EQ(UsageCopyKeys::allCases.front(), UsageCopyKey::um_nav);
    EXPECT_EQ(UsageCopyKeys::allCases.back(), UsageCopyKey::um_remove_from_list);
}

TEST(UsageCopyKey, fromRawAcceptsOnlyAnExactRawValue) {
    // Round trip: the raw value of each key must lead back to that same key.
    for (UsageCopyKey key : UsageCopyKeys::allCases) {
        EXPECT_EQ(UsageCopyKeys::fromRaw(UsageCopyKeys::rawValue(key)), key) << UsageCopyKeys::rawValue(key);
    }
    // Near misses of um_nav: other case, a space on either side, one letter more, a bare prefix.
    // The empty string and a name from outside this key set must give no key either, not a default
    // one.
    for (const char* raw : {"UM_NAV", "Um_nav", "um_nav ", " um_nav", "um_navx", "um", "", "pill_working"}) {
        EXPECT_EQ(UsageCopyKeys::fromRaw(raw), std::nullopt) << raw;
    }
}

TEST(UsageCopyKey, englishFormatsTakeExactlyTheirArgumentCount) {
    const EnglishPanelStrings english;
    for (const KeyShape& shape : keyShapes()) {
        // Looked up by name, not by index, so this test does not depend on the order of the list.
        const auto key = UsageCopyKeys::fromRaw(shape.raw);
        ASSERT_TRUE(key) << shape.raw;
        // One more value than the format takes: each taken one must show, the spare one never.
        const std::vector<std::string> values = markers(shape.arguments + 1);
        // For um_duration_join with 2 arguments the values are <1>, <2> and <3>: the first two
        // must appear in the text and <3> must not. A key with 0 arguments still gets <1>, which
        // has to be ignored.
        const std::string text = english.usage(*key, values);
        for (int i = 0; i < shape.arguments; ++i) {
            // Only presence is checked, not position; the exact sentences in the next test pin the
            // order.
            EXPECT_NE(text.find(values[i]), std::string::npos) << shape.raw << " misses argument " << i + 1;
        }
        EXPECT_EQ(text.find(values.back()), std::string::npos) << shape.raw << " takes too many arguments";
        // "$@" is the tail of a positional placeholder such as %1$@, so finding it means that a
        // placeholder was left unfilled.
        EXPECT_EQ(text.find("$@"), std::string::npos) << shape.raw;
        EXPECT_FALSE(text.empty()) << shape.raw;
    }
}

TEST(UsageCopyKey, englishWordingFillsFormats) {
    struct Case {
        UsageCopyKey key;
        std::vector<std::string> arguments;
        std::string expected;
    };
    // Percent signs differ between formats: um_window_help takes a bare 42 and adds the sign
    // itself, while um_used expects 42% ready made. um_window_help_left takes the share left
    // before the share used, 58 and then 42. The extra value for um_done has to vanish without a
    // trace.
    const std::vector<Case> cases{
        {UsageCopyKey::um_nav, {}, "Usage by account"},
        {UsageCopyKey::um_total_many, {"3"}, "3 accounts selected."},
        {UsageCopyKey::um_window_help, {"A", "42", "B", "C"}, "A: 42% used. B. C."},
        {UsageCopyKey::um_window_help_left, {"5h", "58", "42", "D", "E"}, "5h: 58% left (42% used). D. E."},
        {UsageCopyKey::um_duration_join, {"2 h", "5 min"}, "2 h 5 min"},
        {UsageCopyKey::um_done, {"extra"}, "Done"},
        {UsageCopyKey::um_used, {"42%"}, "42% \u00b7 used"},
        {UsageCopyKey::um_reading_ax, {"Week"}, "Week: reading\u2026"},
        {UsageCopyKey::um_account_plan_ax, {"me@example.com", "Max"}, "Show meters for me@example.com, plan Max."},
        {UsageCopyKey::um_former_environment_nth, {"work", "2"}, "work \u00b7 former 2"},
    };
    const EnglishPanelStrings english;
    for (const Case& c : cases) {
        EXPECT_EQ(english.usage(c.key, c.arguments), c.expected) << UsageCopyKeys::rawValue(c.key);
    }
}

TEST(UsageCopyKey, pluralPairsShareAFormatButStaySeparateKeys) {
    const EnglishPanelStrings english;
    // The day pair is left out because English words it differently, 1 day but 2 days, while h and
    // min stay the same for any number.
    const std::vector<std::pair<UsageCopyKey, UsageCopyKey>> pairs{
        {UsageCopyKey::um_left_one, UsageCopyKey::um_left_many},
        {UsageCopyKey::um_hours_one, UsageCopyKey::um_hours_many},
        {UsageCopyKey::um_minutes_one, UsageCopyKey::um_minutes_many},
    };
    for (const auto& [one, many] : pairs) {
        // The keys must stay apart even where English gives one text, so that another wording can
        // tell one from many.
        EXPECT_NE(UsageCopyKeys::rawValue(one), UsageCopyKeys::rawValue(many));
        // Both get the same 7, so any difference comes from the formats and not from the number.
        EXPECT_EQ(english.usage(one, {"7"}), english.usage(many, {"7"})) << UsageCopyKeys::rawValue(one);
    }
}

// Taken one after another, these six lists are the last 12 keys of the full list, in the same
// order: 3 + 3 + 1 + 2 + 2 + 1.
TEST(UsageCopyKey, namedListsHoldTheirKeysInOrder) {
    using K = UsageCopyKey;
    // Copied into vectors so that one comparison covers length, content and order.
    EXPECT_EQ(std::vector<K>(UsageCopyKeys::v21Details.begin(), UsageCopyKeys::v21Details.end()),
              (std::vector<K>{K::um_details_other_used, K::um_details_open_ax, K::um_details_activity_ax}));
    EXPECT_EQ(std::vector<K>(UsageCopyKeys::v21Meters.begin(), UsageCopyKeys::v21Meters.end()),
              (std::vector<K>{K::um_not_signed_in, K::um_no_five_limit, K::um_no_five_limit_ax}));
    EXPECT_EQ(std::vector<K>(UsageCopyKeys::v21MetersLive.begin(), UsageCopyKeys::v21MetersLive.end()),
              (std::vector<K>{K::um_checks_off}));
    EXPECT_EQ(std::vector<K>(UsageCopyKeys::v21MetersFormer.begin(), UsageCopyKeys::v21MetersFormer.end()),
              (std::vector<K>{K::um_former_environment, K::um_former_environment_nth}));
    EXPECT_EQ(std::vector<K>(UsageCopyKeys::v21MetersPrevious.begin(), UsageCopyKeys::v21MetersPrevious.end()),
              (std::vector<K>{K::um_previous_account, K::um_previous_account_nth}));
    EXPECT_EQ(std::vector<K>(UsageCopyKeys::v21MetersForget.begin(), UsageCopyKeys::v21MetersForget.end()),
              (std::vector<K>{K::um_remove_from_list}));
}
