#pragma once

#include <string>

namespace torvel {

// Why Warp's database could not be read.
struct WarpPaneResolverError {
    enum class Kind { sqliteFileMissing, sqliteOpenFailed, queryFailed };

    Kind kind = Kind::sqliteFileMissing;
    std::string text;   // the path, SQLite's message, or the failed step and its message

    bool operator==(const WarpPaneResolverError&) const = default;
};

} // namespace torvel
