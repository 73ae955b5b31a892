/*
 * Ties each usage text key to two strings: its raw value, which is the lookup name in the language
 * tables, and its built-in English format. Both come from switches over the key that return views
 * of string literals, so nothing is allocated and the views stay valid for the life of the
 * program. The reverse lookup has no table of its own: it walks allCases from the header and
 * compares raw values. A new key therefore needs an enumerator, an entry in allCases and a case in
 * both switches.
 */
#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"

namespace torvel::UsageCopyKeys {

// Each literal is spelled by hand exactly like its enumerator. Renaming an enumerator does not
// change its literal, and a changed literal no longer matches the entry of that name in the
// language tables.
std::string_view rawValue(UsageCopyKey key) {
    // There is no default case, so a compiler that checks switches over enums can warn when a new
    // enumerator has no case here.
    switch (key) {
    case UsageCopyKey::um_nav: return "um_nav";
    case UsageCopyKey::um_title: return "um_title";
    case UsageCopyKey::um_instruction: return "um_instruction";
    case UsageCopyKey::um_order: return "um_order";
    case UsageCopyKey::um_done: return "um_done";
    case UsageCopyKey::um_total_zero: return "um_total_zero";
    case UsageCopyKey::um_total_one: return "um_total_one";
    case UsageCopyKey::um_total_many: return "um_total_many";
    case UsageCopyKey::um_missing_one: return "um_missing_one";
    case UsageCopyKey::um_missing_many: return "um_missing_many";
    case UsageCopyKey::um_clear: return "um_clear";
    case UsageCopyKey::um_clear_ax: return "um_clear_ax";
    case UsageCopyKey::um_nav_ax: return "um_nav_ax";
    case UsageCopyKey::um_account_ax: return "um_account_ax";
    case UsageCopyKey::um_account_plan_ax: return "um_account_plan_ax";
    case UsageCopyKey::um_no_recent: return "um_no_recent";
    case UsageCopyKey::um_empty: return "um_empty";
    case UsageCopyKey::um_settings: return "um_settings";
    case UsageCopyKey::um_settings_ax: return "um_settings_ax";
    case UsageCopyKey::um_five: return "um_five";
    case UsageCopyKey::um_week: return "um_week";
    case UsageCopyKey::um_limit_five: return "um_limit_five";
    case UsageCopyKey::um_limit_week: return "um_limit_week";
    case UsageCopyKey::um_used: return "um_used";
    case UsageCopyKey::um_used_high: return "um_used_high";
    case UsageCopyKey::um_reset: return "um_reset";
    case UsageCopyKey::um_reset_unknown: return "um_reset_unknown";
    case UsageCopyKey::um_no_reading: return "um_no_reading";
    case UsageCopyKey::um_absent_ax: return "um_absent_ax";
    case UsageCopyKey::um_age: return "um_age";
    case UsageCopyKey::um_today: return "um_today";
    case UsageCopyKey::um_left_one: return "um_left_one";
    case UsageCopyKey::um_left_many: return "um_left_many";
    case UsageCopyKey::um_less_minute: return "um_less_minute";
    case UsageCopyKey::um_over_days: return "um_over_days";
    case UsageCopyKey::um_days_one: return "um_days_one";
    case UsageCopyKey::um_days_many: return "um_days_many";
    case UsageCopyKey::um_hours_one: return "um_hours_one";
    case UsageCopyKey::um_hours_many: return "um_hours_many";
    case UsageCopyKey::um_minutes_one: return "um_minutes_one";
    case UsageCopyKey::um_minutes_many: return "um_minutes_many";
    case UsageCopyKey::um_duration_join: return "um_duration_join";
    case UsageCopyKey::um_window_help: return "um_window_help";
    case UsageCopyKey::um_window_help_high: return "um_window_help_high";
    case UsageCopyKey::um_window_ax: return "um_window_ax";
    case UsageCopyKey::um_window_ax_high: return "um_window_ax_high";
    case UsageCopyKey::um_window_no_reset_ax: return "um_window_no_reset_ax";
    case UsageCopyKey::um_window_no_reset_ax_high: return "um_window_no_reset_ax_high";
    case UsageCopyKey::um_pct_left: return "um_pct_left";
    case UsageCopyKey::um_pct_left_low: return "um_pct_left_low";
    case UsageCopyKey::um_window_help_left: return "um_window_help_left";
    case UsageCopyKey::um_window_help_left_low: return "um_window_help_left_low";
    case UsageCopyKey::um_window_ax_left: return "um_window_ax_left";
    case UsageCopyKey::um_window_ax_left_low: return "um_window_ax_left_low";
    case UsageCopyKey::um_window_no_reset_ax_left: return "um_window_no_reset_ax_left";
    case UsageCopyKey::um_window_no_reset_ax_left_low: return "um_window_no_reset_ax_left_low";
    case UsageCopyKey::um_compact_left: return "um_compact_left";
    case UsageCopyKey::um_pct_left_limit: return "um_pct_left_limit";
    case UsageCopyKey::um_used_limit: return "um_used_limit";
    case UsageCopyKey::um_window_help_left_limit: return "um_window_help_left_limit";
    case UsageCopyKey::um_window_help_limit: return "um_window_help_limit";
    case UsageCopyKey::um_window_ax_left_limit: return "um_window_ax_left_limit";
    case UsageCopyKey::um_window_ax_limit: return "um_window_ax_limit";
    case UsageCopyKey::um_window_no_reset_ax_left_limit: return "um_window_no_reset_ax_left_limit";
    case UsageCopyKey::um_window_no_reset_ax_limit: return "um_window_no_reset_ax_limit";
    case UsageCopyKey::um_head: return "um_head";
    case UsageCopyKey::um_head_ax: return "um_head_ax";
    case UsageCopyKey::um_main: return "um_main";
    case UsageCopyKey::um_orphan_one: return "um_orphan_one";
    case UsageCopyKey::um_orphan_many: return "um_orphan_many";
    case UsageCopyKey::um_main_first: return "um_main_first";
    case UsageCopyKey::um_withheld_ax: return "um_withheld_ax";
    case UsageCopyKey::um_head_five: return "um_head_five";
    case UsageCopyKey::um_head_week: return "um_head_week";
    case UsageCopyKey::um_reading_ax: return "um_reading_ax";
    case UsageCopyKey::um_idle: return "um_idle";
    case UsageCopyKey::um_idle_ax: return "um_idle_ax";
    case UsageCopyKey::um_idle_ax_left: return "um_idle_ax_left";
    case UsageCopyKey::um_login_followed: return "um_login_followed";
    case UsageCopyKey::um_turn_on: return "um_turn_on";
    case UsageCopyKey::um_turn_on_ax: return "um_turn_on_ax";
    case UsageCopyKey::um_details_other_used: return "um_details_other_used";
    case UsageCopyKey::um_details_open_ax: return "um_details_open_ax";
    case UsageCopyKey::um_details_activity_ax: return "um_details_activity_ax";
    case UsageCopyKey::um_not_signed_in: return "um_not_signed_in";
    case UsageCopyKey::um_no_five_limit: return "um_no_five_limit";
    case UsageCopyKey::um_no_five_limit_ax: return "um_no_five_limit_ax";
    case UsageCopyKey::um_checks_off: return "um_checks_off";
    case UsageCopyKey::um_former_environment: return "um_former_environment";
    case UsageCopyKey::um_former_environment_nth: return "um_former_environment_nth";
    case UsageCopyKey::um_previous_account: return "um_previous_account";
    case UsageCopyKey::um_previous_account_nth: return "um_previous_account_nth";
    case UsageCopyKey::um_remove_from_list: return "um_remove_from_list";
    }
    // Reached only when the value matches no enumerator, for example an out-of-range integer cast
    // to the enum. The result is then the same as for um_nav, so a raw value of "um_nav" alone
    // does not prove that the key was valid.
    return "um_nav";
}

// Goes through rawValue rather than a second list of names, so the two directions cannot disagree
// for a key listed in allCases. It is a linear search with up to 93 string comparisons per call,
// and an unknown name costs the full walk.
std::optional<UsageCopyKey> fromRaw(std::string_view raw) {
    for (UsageCopyKey key : allCases) {
        // Whole strings are compared, so "um_nav" does not match um_nav_ax, nor the other way
        // round. The raw values are all different, so at most one key can match and the order of
        // allCases does not affect the result.
        if (rawValue(key) == raw) return key;
    }
    return std::nullopt;
}

namespace detail {

// The caller must supply as many arguments as the highest placeholder number, in the order of the
// numbers. Numbered placeholders let another language move the arguments around within its
// sentence. The text has to go through formatting even where no argument stands beside a "%%",
// because shown raw it would keep both percent signs.
std::string_view englishFormat(UsageCopyKey key) {
    switch (key) {
    case UsageCopyKey::um_nav: return "Usage by account";
    case UsageCopyKey::um_title: return "Accounts in the panel";
    case UsageCopyKey::um_instruction: return "Select the accounts whose meters you want to see.";
    case UsageCopyKey::um_order: return "Accounts appear in the order you select them.";
    case UsageCopyKey::um_done: return "Done";
    case UsageCopyKey::um_total_zero: return "No accounts selected.";
    // The singular has its 1 written out and takes no argument, while the plural takes the count
    // as its first. Zero has a sentence of its own, so the caller picks among three keys before
    // formatting. um_missing_one and um_orphan_one also spell out their 1.
    case UsageCopyKey::um_total_one: return "1 account selected.";
    case UsageCopyKey::um_total_many: return "%1$@ accounts selected.";
    case UsageCopyKey::um_missing_one: return "1 selected account is not in this list. We keep it selected in case fresh data returns.";
    case UsageCopyKey::um_missing_many: return "%1$@ selected accounts are not in this list. We keep them selected in case fresh data returns.";
    case UsageCopyKey::um_clear: return "Deselect all";
    case UsageCopyKey::um_clear_ax: return "Deselect all accounts, including those not in the list.";
    // The argument follows a full stop, so it has to be a complete sentence of its own. With the
    // text of um_total_one the result is "Usage by account. Choose which accounts appear. 1
    // account selected."
    case UsageCopyKey::um_nav_ax: return "Usage by account. Choose which accounts appear. %1$@";
    case UsageCopyKey::um_account_ax: return "Show meters for %1$@.";
    case UsageCopyKey::um_account_plan_ax: return "Show meters for %1$@, plan %2$@.";
    case UsageCopyKey::um_no_recent: return "No recent reading";
    case UsageCopyKey::um_empty: return "No usage readings yet.";
    case UsageCopyKey::um_settings: return "Usage settings";
    case UsageCopyKey::um_settings_ax: return "Open Usage settings";
    case UsageCopyKey::um_five: return "5 hours";
    case UsageCopyKey::um_week: return "Week";
    case UsageCopyKey::um_limit_five: return "5-hour limit";
    case UsageCopyKey::um_limit_week: return "Weekly limit";
    // The format adds no percent sign, so one has to be part of the argument if it is to appear:
    // "70%" gives "70% · used". The same holds for um_pct_left and its variants.
    case UsageCopyKey::um_used: return "%1$@ · used";
    case UsageCopyKey::um_used_high: return "%1$@ · used · high";
    case UsageCopyKey::um_reset: return "Resets %1$@";
    case UsageCopyKey::um_reset_unknown: return "Reset unavailable";
    case UsageCopyKey::um_no_reading: return "No reading";
    case UsageCopyKey::um_absent_ax: return "%1$@: no valid reading.";
    case UsageCopyKey::um_age: return "Reading: %1$@ ago";
    case UsageCopyKey::um_today: return "today, %1$@";
    // Both left keys read the same in English. They are separate keys so that a language whose
    // wording changes with the number can give each its own text. The hour and minute pairs below
    // work the same way.
    case UsageCopyKey::um_left_one: return "%1$@ remaining";
    case UsageCopyKey::um_left_many: return "%1$@ remaining";
    case UsageCopyKey::um_less_minute: return "less than 1 min";
    // The 999 is fixed text with no placeholder, so it must agree with the limit at which the
    // caller stops counting days.
    case UsageCopyKey::um_over_days: return "more than 999 days";
    // Unlike um_total_one, the singular units still take their number as an argument: "1" gives "1
    // day".
    case UsageCopyKey::um_days_one: return "%1$@ day";
    case UsageCopyKey::um_days_many: return "%1$@ days";
    case UsageCopyKey::um_hours_one: return "%1$@ h";
    case UsageCopyKey::um_hours_many: return "%1$@ h";
    case UsageCopyKey::um_minutes_one: return "%1$@ min";
    case UsageCopyKey::um_minutes_many: return "%1$@ min";
    // Joins two finished parts, so "2 h" and "5 min" become "2 h 5 min". The space between them
    // belongs to the format, and a language table can replace it.
    case UsageCopyKey::um_duration_join: return "%1$@ %2$@";
    // The window sentences come in families. The help texts write the figure with "%%", which
    // formats to a single sign, while the _ax texts say the word "percent". Each has a plain, a
    // high and a limit form with the same arguments, so the caller can switch form without
    // rebuilding them: the window's name, the used figure, then two finished phrases without a
    // closing full stop.
    case UsageCopyKey::um_window_help: return "%1$@: %2$@%% used. %3$@. %4$@.";
    case UsageCopyKey::um_window_help_high: return "%1$@: %2$@%% used · high. %3$@. %4$@.";
    case UsageCopyKey::um_window_ax: return "%1$@: %2$@ percent used; %3$@; %4$@.";
    case UsageCopyKey::um_window_ax_high: return "%1$@: %2$@ percent used, high usage; %3$@; %4$@.";
    // The missing reset is part of this text, so only the name and the figure are passed, not the
    // two closing phrases of um_window_ax.
    case UsageCopyKey::um_window_no_reset_ax: return "%1$@: %2$@ percent used; reset unavailable.";
    case UsageCopyKey::um_window_no_reset_ax_high: return "%1$@: %2$@ percent used, high usage; reset unavailable.";
    case UsageCopyKey::um_pct_left: return "%1$@ · left";
    case UsageCopyKey::um_pct_left_low: return "%1$@ · running low";
    // The left forms carry both figures, which moves the closing phrases from places 3 and 4 to 4
    // and 5. With "Week", "30" and "70" the sentence starts "Week: 30% left (70% used)." Passing
    // the arguments of um_window_help here would put a phrase where the used figure belongs.
    case UsageCopyKey::um_window_help_left: return "%1$@: %2$@%% left (%3$@%% used). %4$@. %5$@.";
    case UsageCopyKey::um_window_help_left_low: return "%1$@: %2$@%% left, running low (%3$@%% used). %4$@. %5$@.";
    case UsageCopyKey::um_window_ax_left: return "%1$@: %2$@ percent left, %3$@ percent used; %4$@; %5$@.";
    case UsageCopyKey::um_window_ax_left_low: return "%1$@: %2$@ percent left, running low, %3$@ percent used; %4$@; %5$@.";
    case UsageCopyKey::um_window_no_reset_ax_left: return "%1$@: %2$@ percent left, %3$@ percent used; reset unavailable.";
    case UsageCopyKey::um_window_no_reset_ax_left_low: return "%1$@: %2$@ percent left, running low, %3$@ percent used; reset unavailable.";
    case UsageCopyKey::um_compact_left: return "%1$@ left";
    case UsageCopyKey::um_pct_left_limit: return "%1$@ · limit reached";
    case UsageCopyKey::um_used_limit: return "%1$@ · used · limit reached";
    case UsageCopyKey::um_window_help_left_limit: return "%1$@: %2$@%% left, limit reached (%3$@%% used). %4$@. %5$@.";
    case UsageCopyKey::um_window_help_limit: return "%1$@: %2$@%% used · limit reached. %3$@. %4$@.";
    case UsageCopyKey::um_window_ax_left_limit: return "%1$@: %2$@ percent left, limit reached, %3$@ percent used; %4$@; %5$@.";
    case UsageCopyKey::um_window_ax_limit: return "%1$@: %2$@ percent used, limit reached; %3$@; %4$@.";
    case UsageCopyKey::um_window_no_reset_ax_left_limit: return "%1$@: %2$@ percent left, limit reached, %3$@ percent used; reset unavailable.";
    case UsageCopyKey::um_window_no_reset_ax_limit: return "%1$@: %2$@ percent used, limit reached; reset unavailable.";
    case UsageCopyKey::um_head: return "Usage";
    case UsageCopyKey::um_head_ax: return "Usage. Choose the main account and which accounts appear. %1$@";
    case UsageCopyKey::um_main: return "Main account";
    case UsageCopyKey::um_orphan_one: return "1 selected account has no data on this computer right now.";
    case UsageCopyKey::um_orphan_many: return "%1$@ selected accounts have no data on this computer right now.";
    case UsageCopyKey::um_main_first: return "First selected account";
    case UsageCopyKey::um_withheld_ax: return "%1$@: no recent reading.";
    // The shortest of three wordings for this window, beside "5 hours" in um_five and "5-hour
    // limit" in um_limit_five.
    case UsageCopyKey::um_head_five: return "5h";
    case UsageCopyKey::um_head_week: return "7d";
    case UsageCopyKey::um_reading_ax: return "%1$@: reading…";
    case UsageCopyKey::um_idle: return "Not used since reset";
    case UsageCopyKey::um_idle_ax: return "%1$@: %2$@ percent used; not used since it reset.";
    // Takes only the left figure, not the used one as well, so its arguments line up with
    // um_idle_ax rather than with um_window_ax_left.
    case UsageCopyKey::um_idle_ax_left: return "%1$@: %2$@ percent left; not used since it reset.";
    // Both arguments are inserted as plain text, so swapping them still gives a well-formed but
    // false sentence. The first is what changed account, the second what is now shown in addition.
    case UsageCopyKey::um_login_followed: return "%1$@ changed account: now also showing %2$@.";
    case UsageCopyKey::um_turn_on: return "Turn on";
    case UsageCopyKey::um_turn_on_ax: return "Turn on usage readings. Skerrow adds a small command to Claude Code's status line; yours stays the same.";
    case UsageCopyKey::um_details_other_used: return "%1$@ used";
    case UsageCopyKey::um_details_open_ax: return "%1$@ details";
    // The 12 hours are fixed text and match the 12 hourly counts that AccountMeterDisplay keeps in
    // activityBuckets. A change to that span has to be made in both places.
    case UsageCopyKey::um_details_activity_ax: return "Output tokens in the last 12 hours: busiest hour %1$@.";
    case UsageCopyKey::um_not_signed_in: return "Not signed in on this computer";
    case UsageCopyKey::um_no_five_limit: return "No 5-hour limit";
    case UsageCopyKey::um_no_five_limit_ax: return "%1$@: none on this plan.";
    case UsageCopyKey::um_checks_off: return "Usage checks off in this folder";
    case UsageCopyKey::um_former_environment: return "%1$@ · former";
    // The number comes second here, after the name, as in "work · former 2". In
    // um_previous_account_nth it is the only argument, because that text has no name to show.
    case UsageCopyKey::um_former_environment_nth: return "%1$@ · former %2$@";
    case UsageCopyKey::um_previous_account: return "Previous account";
    case UsageCopyKey::um_previous_account_nth: return "Previous account %1$@";
    case UsageCopyKey::um_remove_from_list: return "Remove from list";
    }
    // Reached only for a value outside the enumerators. Unlike rawValue, which falls back to a
    // real key's name, this gives no text at all.
    return "";
}

} // namespace detail

} // namespace torvel::UsageCopyKeys
