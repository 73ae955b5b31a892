#include "TorvelCore/Codex/CodexRollouts.h"

#include "TorvelCore/Codex/CodexRolloutConversation.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/SQLiteReadOnly.h"
#include "TorvelCore/Transcripts/FileWindow.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>

namespace torvel::CodexRollouts {

namespace {

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string dayFolder(const std::string& base, TimePoint day) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(day);
    std::tm local {};
    ::localtime_r(&seconds, &local);
    char name[32];
    std::snprintf(name, sizeof name, "/%04d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return base + name;
}

} // namespace

std::vector<std::string> findRecentCodexSessions(const std::string& base, std::optional<TimePoint> after, TimePoint now) {
    std::vector<std::string> dirs;
    for (int back = 0; back < daysSearched; ++back) {
        const std::string folder = dayFolder(base, now - std::chrono::hours(24 * back));
        if (isFolder(folder)) dirs.push_back(folder);
    }
    if (dirs.empty()) return {};
    return scanCodexDir(dirs, after);
}

std::vector<std::string> scanCodexDir(const std::vector<std::string>& dirs, std::optional<TimePoint> after) {
    std::vector<std::string> paths;
    for (const std::string& folder : dirs) {
        DIR* directory = ::opendir(folder.c_str());
        if (!directory) continue;
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(directory)) {
            const std::string name = entry->d_name;
            if (name.size() > 6 && name.ends_with(".jsonl")) names.push_back(name);
        }
        ::closedir(directory);
        std::sort(names.begin(), names.end(), std::greater<>());
        if (names.size() > rolloutsPerDay) names.resize(rolloutsPerDay);
        for (const std::string& name : names) {
            const std::string path = folder + "/" + name;
            struct stat info {};
            if (after && ::stat(path.c_str(), &info) == 0) {
                const TimePoint modified = saturatingTimePoint(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
                if (modified < addingSeconds(*after, -startSlackSeconds)) continue;
            }
            paths.push_back(path);
        }
    }
    return paths;
}

std::optional<std::string> codexSessionCwd(const std::string& path) {
    const std::optional<Bytes> head = FileWindow::head(path, firstLineLimitBytes);
    if (!head) return std::nullopt;
    std::string_view text(reinterpret_cast<const char*>(head->data()), head->size());
    text = text.substr(0, std::min(text.find('\n'), text.size()));
    const std::optional<JSON> line = JSONReading::parse(text);
    if (!line || !line->is_object()) return std::nullopt;
    const auto payload = line->find("payload");
    if (payload == line->end() || !payload->is_object()) return std::nullopt;
    const auto cwd = payload->find("cwd");
    if (cwd == payload->end() || !cwd->is_string()) return std::nullopt;
    return cwd->get<std::string>();
}

std::optional<std::string> newestRolloutOf(const std::string& cwd, const std::string& base,
                                           std::optional<TimePoint> processStart, TimePoint now) {
    for (const std::string& path : findRecentCodexSessions(base, processStart, now)) {
        if (codexSessionCwd(path) == cwd) return path;
    }
    return std::nullopt;
}

std::optional<std::string> readModelFromCodexStore(const std::optional<std::string>& cwd, const std::string& base,
                                                   std::optional<TimePoint> processStart, TimePoint now) {
    if (!cwd) return std::nullopt;
    const std::optional<std::string> rollout = newestRolloutOf(*cwd, base, processStart, now);
    if (!rollout) return std::nullopt;
    return CodexRolloutConversation::readRecentFromCodexTranscript(*rollout).first;
}

std::optional<std::string> codexTranscriptPath(const std::string& sessionId, const std::optional<std::string>& cwd,
                                               std::optional<TimePoint> processStart, const std::string& statePath,
                                               const std::string& base, TimePoint now) {
    std::optional<std::string> stored;
    {
        const SQLiteReadOnly db(statePath);
        SQLiteReadOnly::Statement statement(db, "SELECT rollout_path FROM threads WHERE id = ? LIMIT 1");
        statement.bind(1, sessionId);
        if (statement.step()) stored = statement.text(0);
    }
    if (stored && isFile(*stored)) return stored;
    if (!cwd) return std::nullopt;
    return newestRolloutOf(*cwd, base, processStart, now);
}

} // namespace torvel::CodexRollouts
