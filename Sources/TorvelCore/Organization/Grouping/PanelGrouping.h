#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

struct SessionSnapshot;

// How the labels of the panel's groups are spelled, and the tests that place a card without a
// workspace in the legacy grouping.
namespace PanelGrouping {

inline constexpr std::string_view noWorkspaceHeader = "No workspace";
inline constexpr std::string_view headerSeparator = " \u00B7 ";
// "No workspace · ", the start of every trailing group's header.
inline constexpr std::string_view trailingPrefix = "No workspace \u00B7 ";
inline constexpr std::string_view terminalBucket = "Terminal";
inline constexpr std::string_view terminalHeader = "No workspace \u00B7 Terminal";
inline constexpr std::string_view codexAppBucket = "Codex app";
inline constexpr std::string_view codexAppHeader = "No workspace \u00B7 Codex app";
// The legacy buckets of the desktop apps' sections.
inline constexpr std::array<std::string_view, 3> appSectionBuckets{"Codex app", "Cowork", "Claude Chat"};

// "No workspace · " and the bucket.
std::string trailingHeader(std::string_view bucket);

// The legacy bucket of a session without pane workspace: "Codex app", "Cowork", "Claude Chat"
// or "Terminal".
std::string noPaneBucket(const SessionSnapshot& session);

// A Codex session run by the Codex desktop app.
bool isCodexAppSession(const SessionSnapshot& session);
// A Codex session whose folder lies in the Codex-managed worktree root of the current home.
bool isCodexManagedWorktreeSession(const SessionSnapshot& session);

// Whether the folder is "Documents/Codex" of the home or lies below it. A given home is
// standardised; without one the current home's path is used as it is.
bool isCodexManagedWorktree(std::optional<std::string_view> cwd, std::optional<std::string_view> home);

// While longer than one character, the trailing slashes go: "/" stays "/".
std::string trimmingTrailingSlashes(std::string_view path);

// The path standardised and stripped of trailing slashes.
std::string canonicalFolderPath(std::string_view path);

// The leaf with its parent folder's name in front ("work/api"), or the leaf alone.
std::string qualifiedFolderLabel(std::string_view path, std::string_view leaf);

// A label per folder path that tells folders with one leaf apart: the leaf, else the qualified
// label, else the path abbreviated with "~".
std::map<std::string, std::string> folderGroupLabels(const std::map<std::string, std::string>& leafByPath);

// The seat of an unranked no-workspace section: 1 for "Terminal", 2 for every other bucket.
int unrankedTailSeat(std::string_view ofBucket);

} // namespace PanelGrouping

// The workspace name trimmed of spaces and tabs, then without one leading "~".
std::string strippedWorkspaceLabel(std::string_view name);

} // namespace torvel
