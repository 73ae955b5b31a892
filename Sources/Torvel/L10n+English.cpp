/*
 * Holds the English texts as a constant table and hands it out as a span. Other languages fall
 * back to these pairs, so a key missing here can end up shown as the key itself.
 */
#include "L10n.h"

#include <array>

namespace torvel {

namespace {

// The size must match the number of pairs: too small does not compile, too large leaves entries
// with an empty key at the end. "%1$@" marks where L10n::format puts the first argument.
constexpr std::array<L10n::Entry, 17> entries{{
    {"remote_error_hook_missing", "Missing remote hook resource"},
    {"remote_error_opencode_missing", "Missing remote OpenCode plugin resource"},
    {"remote_error_upload", "Upload failed: %1$@"},
    {"remote_error_opencode_upload", "OpenCode plugin upload failed: %1$@"},
    {"remote_error_install", "Install failed: %1$@"},
    {"remote_hooks_installed_default", "Claude/Qoder/Codex/CodeBuddy/Traecli/OpenCode remote hooks installed"},
    {"remote_result_ok", "%1$@ ok"},
    {"remote_result_skipped", "%1$@ skipped"},
    {"remote_result_config_unreadable", "%1$@ config unreadable"},
    {"remote_result_read_failed", "%1$@ read failed"},
    {"remote_result_plugin_missing", "%1$@ plugin missing"},
    {"remote_error_invalid_host", "Upload failed: invalid host"},
    {"remote_error_detail_unknown", "unknown error"},
    {"remote_connecting", "Connecting…"},
    {"remote_connected", "Connected"},
    {"remote_disconnected", "Disconnected"},
    {"remote_installing", "Installing hooks…"},
}};

} // namespace

// The table has static storage, so the span and the views taken from it stay valid for the whole
// run.
std::span<const L10n::Entry> L10n::englishEntries() { return entries; }

} // namespace torvel
