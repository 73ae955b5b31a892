#pragma once

#include "TorvelCore/Warp/WarpPaneMatch.h"
#include "TorvelCore/Warp/WarpPaneResolverError.h"

#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace torvel {

// Finds Warp's panes whose working folder is a session's, read-only from Warp's own database,
// best first: the active pane, then the focused one, then the newest. Keeps nothing open.
class WarpPaneResolver {
public:
    // Warp's state folder on Linux, under the user's home: "~/.local/state/warp-terminal".
    static constexpr std::string_view defaultSQLitePathUnderHome = ".local/state/warp-terminal/warp.sqlite";
    static std::string defaultSQLitePath();

    explicit WarpPaneResolver(std::string sqlitePath) : sqlitePath(std::move(sqlitePath)) {}

    using Resolution = std::variant<std::vector<WarpPaneMatch>, WarpPaneResolverError>;
    Resolution resolve(const std::string& cwd) const;
    std::variant<bool, WarpPaneResolverError> isActiveTab(const std::string& cwd) const;

    // The forms under which Warp may have stored the folder: with and without a trailing slash.
    static std::set<std::string> cwdVariants(const std::string& folder);
    // Whether the nearest existing folder of `path` compares names without regard to case; a
    // question the file system cannot answer means case-sensitive.
    static bool isCaseInsensitivePath(const std::string& path);
    // The read-only SQLite URI of a file path, with the four characters a URI would misread escaped.
    static std::string fileURI(const std::string& forPath, bool windowsPath = false);

    std::string sqlitePath;
};

} // namespace torvel
