/*
 * Finds the settings pages that match a typed query by comparing folded texts. The tables give
 * each page its fixed row keys and, for some pages, the keys of rows that come and go;
 * searchableRowKeys merges the two with the help of isRendered. pages() gets its rows through a
 * callback, so it sees only the keys the caller passes on, turns them into text with lookup, and
 * tests that text for the query. No state is kept between calls.
 */
#include "TorvelCore/SettingsUI/SettingsSearch.h"

#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Text/TextDecoding.h"
#include "TorvelCore/Text/TextTables.h"

#include <array>
#include <utility>

namespace torvel::SettingsSearch {

namespace {

using Keys = std::span<const std::string_view>;

// The entries are lookup keys, not the words a user types: a query is compared with the text that
// lookup returns for them. A key may stand in more than one table, as "keyboard_shortcuts_section"
// does here and under advanced, and a match on its text then brings up both pages.
constexpr std::string_view generalKeys[] = {
    "language", "launch_at_login", "keyboard_shortcuts_section", "shortcut_togglePanel", "shortcut_approve",
    "shortcut_deny", "shortcut_jumpToTerminal", "shortcut_jumpToNextNeedsYou", "intents_names_toggle"};
constexpr std::string_view mascotsKeys[] = {
    "creature_share_title", "creature_mode_per_session", "creature_mode_per_project", "creature_mode_per_agent",
    "creature_mode_single", "creature_your_mascots", "creature_your_mascot", "creature_collection_short",
    "creature_rivad_include", "creature_rivad_look", "creature_on_island", "creature_idle", "creature_idle_keep",
    "creature_rules_section"};
constexpr std::string_view appearanceKeys[] = {
    "pill_density_section", "pill_density_clean", "pill_density_detailed", "collapsed_width_scale",
    "hover_open_delay", "hover_collapse_delay", "island_position_section", "display", "allow_horizontal_drag",
    "panel", "max_visible_sessions", "collapse_on_mouse_leave", "auto_collapse_after_session_jump",
    "haptic_on_hover", "island_hiding_section", "hide_in_fullscreen", "hide_when_no_session"};
constexpr std::string_view cardsKeys[] = {
    "cards_section", "text_size", "ai_reply_lines", "show_stage_niche", "conversation_well_mode", "tabs_visible",
    "show_chip_pending", "show_chip_done", "show_chip_parked", "show_tab_residue", "tidy_section",
    "session_cleanup", "auto_archive_after"};
constexpr std::string_view notificationsKeys[] = {
    "reveal_section", "auto_open_on_question", "completion_notification", "reminder_section", "reminder_delay",
    "reminder_include_completed", "run_shortcut_section", "run_shortcut_toggle", "quiet_scenes_section",
    "quiet_hours", "quiet_hours_start", "quiet_hours_end", "quiet_while_focus", "quiet_while_screen_shared",
    "run_shortcut_picker"};
constexpr std::string_view soundKeys[] = {
    "enable_sound", "volume", "sessions", "session_start", "task_complete", "round_complete", "task_error",
    "approval_needed", "approval_needed_apps_note", "boot_sound", "choose_sound_file"};
constexpr std::string_view agentsKeys[] = {"cowork", "claude_app_master", "cli_status"};
constexpr std::string_view usageKeys[] = {
    "usage", "show_usage_stats", "usage_shows_used", "usage_refresh_idle", "usage_bridge_enabled",
    "usage_group_claude"};
constexpr std::string_view advancedKeys[] = {
    "notch_height_mode", "custom_notch_height", "avoid_menu_bar_icons", "panel_cards_section",
    "show_subagents_box", "show_developer_details", "show_session_environment", "tab_click_combines", "sessions",
    "hidden_folders", "headless_runs_show", "returning_sessions_window", "archive_retention",
    "keyboard_shortcuts_section", "shortcut_approveAlways", "shortcut_skipQuestion", "animate_mascots",
    "auto_approve_tools", "codex_cli_answers_title", "codex_cli_answers_check", "claude_config_dir_title",
    "custom_clis_title", "remote_macs", "add_remote_host", "remote_name", "remote_host", "remote_user",
    "remote_port", "remote_identity", "remote_auth_socket", "remote_cwd_filter", "remote_auto_connect",
    "repair_section", "reinstall_hooks", "uninstall_ellipsis"};
constexpr std::string_view aboutKeys[] = {
    "about", "acknowledgments", "export_diagnostics", "about_updates_section", "about_auto_check",
    "labs_beta_updates", "check_for_updates", "about_whats_new_section", "about_release_notes",
    "about_help_section", "about_join_community", "about_github", "about_send_feedback", "about_report_bug",
    "about_quit"};

// A key in these conditional tables also needs an entry in isRendered; without one it is treated
// as not shown and its row cannot be found by search.
constexpr std::string_view generalConditional[] = {"privacy_section", "about_share_usage_stats"};
constexpr std::string_view aboutConditional[] = {
    "about_support", "about_website", "about_creator", "about_creator_name", "about_whats_new"};
constexpr std::string_view agentsConditional[] = {"agents_not_on_this_mac"};
constexpr std::string_view usageConditional[] = {
    "usage_group_codex", "usage_five_hours", "usage_today", "usage_envs_section"};

// Appends the full decomposition of one character. A single step can yield a character that splits
// again, hence the recursion: in Unicode's canonical mappings "Ấ" gives "Â" and an acute, and "Â"
// then gives "A" and a circumflex. The first part goes in before the second, so the base letter
// comes ahead of its marks.
void decomposeInto(std::u32string& out, char32_t c) {
    const auto step = TextTables::decomposition(c);
    if (!step) {
        out.push_back(c);
        return;
    }
    decomposeInto(out, step->first);
    // A zero second part means the character maps to one other character, so there is nothing more
    // to append.
    if (step->second != 0) decomposeInto(out, step->second);
}

// Canonically decomposed, combining marks dropped, every scalar lower-cased: "Sóund" and "SOUND"
// both read "sound".
std::string folded(std::string_view text) {
    std::u32string decomposed;
    decomposed.reserve(text.size());
    // The loop has no increment of its own; the decoder moves i past the bytes it has read.
    for (std::size_t i = 0; i < text.size();) decomposeInto(decomposed, TextDecoding::decodeMaximalSubpartAt(text, i));
    std::u32string kept;
    kept.reserve(decomposed.size());
    // Marks can be filtered out only after decomposition, because a precomposed letter such as "ó"
    // is a single character with no separate mark to drop. The marks are not sorted into canonical
    // order first, which does not matter to those with a non-zero class, as they are all
    // discarded.
    for (const char32_t c : decomposed)
        if (TextTables::combiningClass(c) == 0) kept.push_back(TextTables::lowercase(c));
    return Text::utf8(kept);
}

} // namespace

// The returned span points into a constant table with static storage, so it stays valid after the
// call. A value outside the enumerators gives an empty span.
Keys rowKeys(SettingsPage page) {
    switch (page) {
    case SettingsPage::general: return generalKeys;
    case SettingsPage::mascots: return mascotsKeys;
    case SettingsPage::appearance: return appearanceKeys;
    case SettingsPage::cards: return cardsKeys;
    case SettingsPage::notifications: return notificationsKeys;
    case SettingsPage::sound: return soundKeys;
    case SettingsPage::agents: return agentsKeys;
    case SettingsPage::usage: return usageKeys;
    case SettingsPage::advanced: return advancedKeys;
    case SettingsPage::about: return aboutKeys;
    }
    return {};
}

Keys conditionalRowKeys(SettingsPage page) {
    switch (page) {
    case SettingsPage::general: return generalConditional;
    case SettingsPage::about: return aboutConditional;
    case SettingsPage::agents: return agentsConditional;
    case SettingsPage::usage: return usageConditional;
    // Pages without conditional rows end up here, so a page that gains its first one needs a case
    // above as well as a table.
    default: return {};
    }
}

// Looks the key up in a small table pairing each conditional key with its current state. Several
// keys can hang on one fact: a section heading and the row under it, such as "privacy_section" and
// "about_share_usage_stats", appear and vanish together.
std::optional<bool> isRendered(std::string_view key, const ConditionalRowFacts& facts) {
    const std::pair<std::string_view, bool> conditions[] = {
        {"privacy_section", facts.usageStatisticsCanBeSent},
        {"about_share_usage_stats", facts.usageStatisticsCanBeSent},
        {"about_support", facts.supportMailIsValid},
        {"about_website", facts.websiteIsValid},
        {"about_creator", facts.creatorPageIsValid},
        {"about_creator_name", facts.creatorPageIsValid},
        {"about_whats_new", facts.hasWhatsNewEntry},
        {"agents_not_on_this_mac", facts.absentAgentCount > 0},
        {"usage_group_codex", facts.hasCodexMeter},
        {"usage_five_hours", facts.hasTokenCounts},
        {"usage_today", facts.hasTokenCounts},
        {"usage_envs_section", facts.hasEnvironmentLines},
    };
    for (const auto& [conditional, shown] : conditions)
        if (conditional == key) return shown;
    return std::nullopt;
}

// Once the facts are bound, this has the shape of the Rows callback that pages() expects. The
// views in the result point at string literals, so they outlive the vector.
std::vector<std::string_view> searchableRowKeys(SettingsPage page, const ConditionalRowFacts& facts) {
    const Keys always = rowKeys(page);
    std::vector<std::string_view> keys(always.begin(), always.end());
    for (const std::string_view key : conditionalRowKeys(page))
        if (isRendered(key, facts).value_or(false)) keys.push_back(key);
    return keys;
}

// Each page is tried in turn: its title first, then its rows, then the agent names where the page
// has them, stopping at the first hit. A query of " SÓUND " is trimmed and folded to "sound",
// which is found in any text that folds to something containing it. The set is ordered by enum
// value, so iterating it follows the sidebar.
std::set<SettingsPage> pages(std::string_view matching, const Lookup& lookup, const Rows& rows, const AgentNames& names) {
    const std::string query = Text::trimmed(matching);
    const auto all = SettingsPages::allCases();
    if (query.empty()) return {all.begin(), all.end()};

    const std::string needle = folded(query);
    // The needle is folded once, above, and each candidate here; both sides must go through the
    // same folding or accented and upper-case texts would stop matching.
    const auto holds = [&](std::string_view text) { return Text::contains(folded(text), needle); };

    // A copy is taken because the extra name is appended and the caller's list is const. The query
    // "open" therefore matches the Agents page even when the built-in list is empty.
    std::vector<std::string> agentNames = names.builtIn;
    agentNames.emplace_back(listedOutsideBuiltInCLIs);

    const auto pageMatches = [&](SettingsPage page) {
        if (holds(lookup(SettingsPages::titleKey(page)))) return true;
        for (const std::string_view key : rows(page))
            if (holds(lookup(key))) return true;
        // The pointer refers either to the local list above or to the caller's custom names, and
        // both outlive the lambda's calls.
        const std::vector<std::string>* extra = page == SettingsPage::agents     ? &agentNames
                                                : page == SettingsPage::advanced ? &names.custom
                                                                                 : nullptr;
        if (extra)
            for (const std::string& name : *extra)
                if (holds(name)) return true;
        return false;
    };

    std::set<SettingsPage> matched;
    for (const SettingsPage page : all)
        if (pageMatches(page)) matched.insert(page);
    return matched;
}

} // namespace torvel::SettingsSearch
