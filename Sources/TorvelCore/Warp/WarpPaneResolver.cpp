/*
 * Looks up the terminal panes stored with a given working folder in a SQLite file, and returns
 * them or a typed error. resolve spells the folder in its variants, checks that the file exists,
 * asks the file system about letter case, then opens the database, prepares one query, binds it
 * and steps through the rows. isActiveTab reduces that result to a yes or no. The connection and
 * the statement live within one resolve call, so each return after opening has to release them,
 * the statement before the connection.
 */
#include "TorvelCore/Warp/WarpPaneResolver.h"

#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Text/Text.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#ifndef FS_CASEFOLD_FL
// Kernel headers from before case-folding folders lack this flag. The value is tested against bits
// the kernel returns, so it has to stay the kernel's own.
#define FS_CASEFOLD_FL 0x40000000
#endif

namespace torvel {

namespace {

// SQLITE_OPEN_URI makes SQLite read the text from fileURI as a URI; without it the whole string
// would be taken as a file name. NOMUTEX fits because the connection never leaves the one call
// that opened it.
constexpr int openFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
// How long SQLite keeps retrying while another connection holds a lock, before it gives up as
// busy; a lookup can block its caller that long.
constexpr int busyMilliseconds = 150;

// Writes two digits per byte, the high half first, so 0x3F becomes "3F". A length of 0 gives empty
// text without touching the pointer, which SQLite returns as null for a NULL or empty blob.
std::string hexOf(const void* bytes, int length) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    const auto* data = static_cast<const unsigned char*>(bytes);
    for (int index = 0; index < length; ++index) {
        text.push_back(digits[data[index] >> 4]);
        text.push_back(digits[data[index] & 0x0F]);
    }
    return text;
}

// SQL NULL arrives as a null pointer, from which a std::string must not be built.
std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// The order of the selected columns is a contract with resolve, which reads them by number. The
// left joins keep a pane that has no leaf, node, tab or window row. tab_idx counts the window's
// tabs with a lower id, so it starts at 0. The case-blind condition repeats the placeholders,
// which doubles the parameters to bind, and NOCASE folds ASCII letters only. The OR stands bare in
// the WHERE clause, so a further AND would need parentheses around it.
std::string query(std::size_t candidates, bool caseInsensitive) {
    std::string placeholders;
    for (std::size_t index = 0; index < candidates; ++index) placeholders += index == 0 ? "?" : ", ?";
    std::string condition = "p.cwd IN (" + placeholders + ")";
    if (caseInsensitive) condition += " OR p.cwd COLLATE NOCASE IN (" + placeholders + ")";
    return "SELECT p.id, p.uuid, p.cwd, p.is_active, COALESCE(l.is_focused, 0) AS focused, n.tab_id, t.window_id, "
           "w.active_tab_index, "
           "(SELECT COUNT(*) FROM tabs t2 WHERE t2.window_id = t.window_id AND t2.id < t.id) AS tab_idx, "
           "(SELECT COUNT(*) FROM tabs t3 WHERE t3.window_id = t.window_id) AS tab_count "
           "FROM terminal_panes p "
           "LEFT JOIN pane_leaves l ON l.pane_node_id = p.id AND l.kind = 'terminal' "
           "LEFT JOIN pane_nodes n ON n.id = p.id "
           "LEFT JOIN tabs t ON t.id = n.tab_id "
           "LEFT JOIN windows w ON w.id = t.window_id "
           "WHERE " + condition + " ORDER BY p.is_active DESC, focused DESC, p.id DESC";
}

WarpPaneResolverError error(WarpPaneResolverError::Kind kind, std::string text) { return {kind, std::move(text)}; }

} // namespace

// The home folder is looked up on the first call only; a later change of it does not alter the
// path.
std::string WarpPaneResolver::defaultSQLitePath() {
    static const std::string path = PathString::appendingPathComponent(TorvelHome::current().path, defaultSQLitePathUnderHome);
    return path;
}

std::set<std::string> WarpPaneResolver::cwdVariants(const std::string& folder) {
    const std::string trimmed = Text::trimmed(folder);
    if (trimmed.empty()) return {};
    // "/home/a" and "/home/a/" both yield that same pair. The root is exempt from cutting, which
    // would leave an empty candidate.
    const std::string twin = trimmed.ends_with('/') && trimmed != "/" ? trimmed.substr(0, trimmed.size() - 1) : trimmed + "/";
    return {trimmed, twin};
}

bool WarpPaneResolver::isCaseInsensitivePath(const std::string& path) {
    std::string folder = path;
    struct stat facts {};
    // Climbs until a folder is found, as the session's folder may be gone or the path may name a
    // file. The check on the parent ends the climb once it can go no higher.
    while (::stat(folder.c_str(), &facts) != 0 || !S_ISDIR(facts.st_mode)) {
        const std::string parent = PathString::deletingLastPathComponent(folder);
        if (parent == folder || parent.empty()) return false;
        folder = parent;
    }
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    int flags = 0;
    // On Linux case folding is a flag of the single folder, not of the whole file system, so the
    // folder itself is asked. File systems that do not support the request fail it, which gives
    // false.
    const bool asked = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(descriptor);
    return asked && (flags & FS_CASEFOLD_FL) != 0;
}

std::string WarpPaneResolver::fileURI(const std::string& forPath, bool) {
    std::string encoded;
    for (const char c : forPath) {
        switch (c) {
        case ' ': encoded += "%20"; break;
        case '#': encoded += "%23"; break;
        case '%': encoded += "%25"; break;
        case '?': encoded += "%3F"; break;
        default: encoded += c;
        }
    }
    return "file://" + encoded + "?mode=ro";
}

WarpPaneResolver::Resolution WarpPaneResolver::resolve(const std::string& cwd) const {
    const std::set<std::string> variants = cwdVariants(cwd);
    const std::vector<std::string> candidates(variants.begin(), variants.end());
    // A blank folder is an empty result, not an error, and is answered before the database file is
    // looked at.
    if (candidates.empty()) return std::vector<WarpPaneMatch>{};
    struct stat facts {};
    // Checked ahead of opening so that a missing file gets its own error kind instead of a general
    // open failure.
    if (::stat(sqlitePath.c_str(), &facts) != 0) return error(WarpPaneResolverError::Kind::sqliteFileMissing, sqlitePath);
    const bool caseInsensitive = isCaseInsensitivePath(cwd);

    sqlite3* database = nullptr;
    const int opened = sqlite3_open_v2(fileURI(sqlitePath).c_str(), &database, openFlags, nullptr);
    if (opened != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails; it carries the message
        // and still has to be closed. The message is copied first because its memory belongs to
        // the connection.
        std::string message = database ? sqlite3_errmsg(database) : "code=" + std::to_string(opened);
        if (database) sqlite3_close(database);
        return error(WarpPaneResolverError::Kind::sqliteOpenFailed, std::move(message));
    }
    sqlite3_busy_timeout(database, busyMilliseconds);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, query(candidates.size(), caseInsensitive).c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        std::string message = "prepare: " + std::string(sqlite3_errmsg(database));
        sqlite3_close(database);
        return error(WarpPaneResolverError::Kind::queryFailed, std::move(message));
    }
    const int count = static_cast<int>(candidates.size());
    for (int index = 0; index < count; ++index) {
        const std::string& candidate = candidates[static_cast<std::size_t>(index)];
        for (const bool second : {false, true}) {
            // Without the case-blind condition these parameters do not exist in the query, and
            // binding them would fail.
            if (second && !caseInsensitive) continue;
            // SQLite numbers parameters from 1, with the exact ones before the case-blind ones.
            // For two candidates, index 1 binds to 2 and then to 1 + 1 + 2 = 4.
            const int parameter = index + 1 + (second ? count : 0);
            if (sqlite3_bind_text(statement, parameter, candidate.c_str(), static_cast<int>(candidate.size()),
                                  SQLITE_TRANSIENT) != SQLITE_OK) {
                std::string message = (second ? "bind nocase " : "bind ") + std::to_string(index) + ": " +
                                      sqlite3_errmsg(database);
                sqlite3_finalize(statement);
                sqlite3_close(database);
                return error(WarpPaneResolverError::Kind::queryFailed, std::move(message));
            }
        }
    }
    std::vector<WarpPaneMatch> matches;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        WarpPaneMatch match;
        match.paneId = sqlite3_column_int64(statement, 0);
        match.paneUUID = hexOf(sqlite3_column_blob(statement, 1), sqlite3_column_bytes(statement, 1));
        match.cwd = columnText(statement, 2);
        match.isPaneActive = sqlite3_column_int64(statement, 3) != 0;
        match.isPaneFocused = sqlite3_column_int64(statement, 4) != 0;
        match.tabId = sqlite3_column_int64(statement, 5);
        match.windowDbId = sqlite3_column_int64(statement, 6);
        const int activeIndex = sqlite3_column_int(statement, 7);
        match.tabIndexInWindow = sqlite3_column_int(statement, 8);
        match.tabCountInWindow = sqlite3_column_int(statement, 9);
        // A tab with two lower ids in its window has index 2, and is active when the window's
        // stored index is 2 as well.
        match.isActiveTab = activeIndex == match.tabIndexInWindow;
        matches.push_back(std::move(match));
    }
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return matches;
}

// One matching pane in an active tab is enough, and no match at all gives false. Active is meant
// per window, so tabs of several windows can qualify at once.
std::variant<bool, WarpPaneResolverError> WarpPaneResolver::isActiveTab(const std::string& cwd) const {
    Resolution resolution = resolve(cwd);
    if (auto* failure = std::get_if<WarpPaneResolverError>(&resolution)) return *failure;
    const auto& matches = std::get<std::vector<WarpPaneMatch>>(resolution);
    return std::any_of(matches.begin(), matches.end(), [](const WarpPaneMatch& match) { return match.isActiveTab; });
}

} // namespace torvel
