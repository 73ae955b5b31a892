/*
 * Declares the closed set of usage text keys, with the lists and lookups that go with it. Code
 * picks a key, turns it into its raw value to find the text in a language table, and fills in the
 * placeholders; fromRaw leads from a stored name back to the key. allCases is what makes the keys
 * enumerable, since C++ cannot list the members of an enum by itself, and fromRaw depends on it
 * being complete. The smaller arrays name subsets of the same keys.
 */
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace torvel {

// The sentences, labels and spoken texts of the usage area. A key's raw value is its case name,
// which is also the key of its text in the app's language tables.
enum class UsageCopyKey {
    // No enumerator has an explicit value, so they number from 0 for um_nav to 92 for
    // um_remove_from_list, and inserting one shifts those after it. The raw value, not the number,
    // is therefore the form to store or exchange. A value-initialized key equals um_nav.
    um_nav, um_title, um_instruction, um_order, um_done, um_total_zero, um_total_one, um_total_many,
    um_missing_one, um_missing_many, um_clear, um_clear_ax, um_nav_ax, um_account_ax, um_account_plan_ax,
    um_no_recent, um_empty, um_settings, um_settings_ax, um_five, um_week, um_limit_five, um_limit_week,
    um_used, um_used_high, um_reset, um_reset_unknown, um_no_reading, um_absent_ax, um_age, um_today,
    um_left_one, um_left_many, um_less_minute, um_over_days, um_days_one, um_days_many, um_hours_one,
    um_hours_many, um_minutes_one, um_minutes_many, um_duration_join, um_window_help, um_window_help_high,
    um_window_ax, um_window_ax_high, um_window_no_reset_ax, um_window_no_reset_ax_high, um_pct_left,
    um_pct_left_low, um_window_help_left, um_window_help_left_low, um_window_ax_left, um_window_ax_left_low,
    um_window_no_reset_ax_left, um_window_no_reset_ax_left_low, um_compact_left, um_pct_left_limit,
    um_used_limit, um_window_help_left_limit, um_window_help_limit, um_window_ax_left_limit,
    um_window_ax_limit, um_window_no_reset_ax_left_limit, um_window_no_reset_ax_limit, um_head, um_head_ax,
    um_main, um_orphan_one, um_orphan_many, um_main_first, um_withheld_ax, um_head_five, um_head_week,
    um_reading_ax, um_idle, um_idle_ax, um_idle_ax_left, um_login_followed, um_turn_on, um_turn_on_ax,
    um_details_other_used, um_details_open_ax, um_details_activity_ax, um_not_signed_in, um_no_five_limit,
    um_no_five_limit_ax, um_checks_off, um_former_environment, um_former_environment_nth,
    um_previous_account, um_previous_account_nth, um_remove_from_list,
};

namespace UsageCopyKeys {

// Lists the keys in declaration order, and its size is written by hand. One entry too many does
// not compile, but one too few does: the last slot is then value-initialized to um_nav, which
// would appear twice while the forgotten key could no longer be found by fromRaw. When adding a
// key, raise the 93 and add the entry together.
inline constexpr std::array<UsageCopyKey, 93> allCases{
    UsageCopyKey::um_nav, UsageCopyKey::um_title, UsageCopyKey::um_instruction, UsageCopyKey::um_order,
    UsageCopyKey::um_done, UsageCopyKey::um_total_zero, UsageCopyKey::um_total_one,
    UsageCopyKey::um_total_many, UsageCopyKey::um_missing_one, UsageCopyKey::um_missing_many,
    UsageCopyKey::um_clear, UsageCopyKey::um_clear_ax, UsageCopyKey::um_nav_ax, UsageCopyKey::um_account_ax,
    UsageCopyKey::um_account_plan_ax, UsageCopyKey::um_no_recent, UsageCopyKey::um_empty,
    UsageCopyKey::um_settings, UsageCopyKey::um_settings_ax, UsageCopyKey::um_five, UsageCopyKey::um_week,
    UsageCopyKey::um_limit_five, UsageCopyKey::um_limit_week, UsageCopyKey::um_used,
    UsageCopyKey::um_used_high, UsageCopyKey::um_reset, UsageCopyKey::um_reset_unknown,
    UsageCopyKey::um_no_reading, UsageCopyKey::um_absent_ax, UsageCopyKey::um_age, UsageCopyKey::um_today,
    UsageCopyKey::um_left_one, UsageCopyKey::um_left_many, UsageCopyKey::um_less_minute,
    UsageCopyKey::um_over_days, UsageCopyKey::um_days_one, UsageCopyKey::um_days_many,
    UsageCopyKey::um_hours_one, UsageCopyKey::um_hours_many, UsageCopyKey::um_minutes_one,
    UsageCopyKey::um_minutes_many, UsageCopyKey::um_duration_join, UsageCopyKey::um_window_help,
    UsageCopyKey::um_window_help_high, UsageCopyKey::um_window_ax, UsageCopyKey::um_window_ax_high,
    UsageCopyKey::um_window_no_reset_ax, UsageCopyKey::um_window_no_reset_ax_high, UsageCopyKey::um_pct_left,
    UsageCopyKey::um_pct_left_low, UsageCopyKey::um_window_help_left, UsageCopyKey::um_window_help_left_low,
    UsageCopyKey::um_window_ax_left, UsageCopyKey::um_window_ax_left_low,
    UsageCopyKey::um_window_no_reset_ax_left, UsageCopyKey::um_window_no_reset_ax_left_low,
    UsageCopyKey::um_compact_left, UsageCopyKey::um_pct_left_limit, UsageCopyKey::um_used_limit,
    UsageCopyKey::um_window_help_left_limit, UsageCopyKey::um_window_help_limit,
    UsageCopyKey::um_window_ax_left_limit, UsageCopyKey::um_window_ax_limit,
    UsageCopyKey::um_window_no_reset_ax_left_limit, UsageCopyKey::um_window_no_reset_ax_limit,
    UsageCopyKey::um_head, UsageCopyKey::um_head_ax, UsageCopyKey::um_main, UsageCopyKey::um_orphan_one,
    UsageCopyKey::um_orphan_many, UsageCopyKey::um_main_first, UsageCopyKey::um_withheld_ax,
    UsageCopyKey::um_head_five, UsageCopyKey::um_head_week, UsageCopyKey::um_reading_ax,
    UsageCopyKey::um_idle, UsageCopyKey::um_idle_ax, UsageCopyKey::um_idle_ax_left,
    UsageCopyKey::um_login_followed, UsageCopyKey::um_turn_on, UsageCopyKey::um_turn_on_ax,
    UsageCopyKey::um_details_other_used, UsageCopyKey::um_details_open_ax,
    UsageCopyKey::um_details_activity_ax, UsageCopyKey::um_not_signed_in, UsageCopyKey::um_no_five_limit,
    UsageCopyKey::um_no_five_limit_ax, UsageCopyKey::um_checks_off, UsageCopyKey::um_former_environment,
    UsageCopyKey::um_former_environment_nth, UsageCopyKey::um_previous_account,
    UsageCopyKey::um_previous_account_nth, UsageCopyKey::um_remove_from_list,
};

// This and the five arrays after it hold 3, 3, 1, 2, 2 and 1 keys. Together they repeat the last
// 12 entries of allCases in the same order, with no key in two groups; the 81 keys before them
// belong to no group.
inline constexpr std::array<UsageCopyKey, 3> v21Details{
    UsageCopyKey::um_details_other_used, UsageCopyKey::um_details_open_ax, UsageCopyKey::um_details_activity_ax};
inline constexpr std::array<UsageCopyKey, 3> v21Meters{
    UsageCopyKey::um_not_signed_in, UsageCopyKey::um_no_five_limit, UsageCopyKey::um_no_five_limit_ax};
inline constexpr std::array<UsageCopyKey, 1> v21MetersLive{UsageCopyKey::um_checks_off};
// Both texts start with a name, and the _nth form adds a number to tell several apart.
inline constexpr std::array<UsageCopyKey, 2> v21MetersFormer{
    UsageCopyKey::um_former_environment, UsageCopyKey::um_former_environment_nth};
// Neither text takes a name, so only the number in the _nth form can tell two such accounts apart.
inline constexpr std::array<UsageCopyKey, 2> v21MetersPrevious{
    UsageCopyKey::um_previous_account, UsageCopyKey::um_previous_account_nth};
inline constexpr std::array<UsageCopyKey, 1> v21MetersForget{UsageCopyKey::um_remove_from_list};

// The view refers to a string literal, so callers may keep it without copying. A value outside the
// enumerators gives the name of um_nav.
std::string_view rawValue(UsageCopyKey key);
// Only an exact, case-sensitive raw value gives a key.
std::optional<UsageCopyKey> fromRaw(std::string_view raw);

namespace detail {
// The key's English format: positional "%1$@" placeholders and "%%". Only the core's default
// wording reads it; everyone else words usage through `PanelStrings::usage`.
std::string_view englishFormat(UsageCopyKey key);
} // namespace detail

} // namespace UsageCopyKeys

} // namespace torvel
