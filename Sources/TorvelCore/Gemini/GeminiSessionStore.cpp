#include "TorvelCore/Gemini/GeminiSessionStore.h"

#include "TorvelCore/Transcripts/AgentTranscripts.h"
#include "TorvelCore/Transcripts/SessionFileSearch.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

#include <sys/stat.h>

namespace torvel::GeminiSessionStore {

namespace {

constexpr std::size_t projectRootMaximumBytes = 64 * 1024;

std::optional<JSON> readObject(const std::string& path, std::size_t maximumBytes) {
    const std::optional<Bytes> bytes = FileContents::read(path, maximumBytes);
    if (!bytes) return std::nullopt;
    std::optional<JSON> parsed = JSONReading::parse(asStringView(*bytes));
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}

// A name from Gemini's files or a listing that may be joined to the tmp folder.
bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string nameWithoutExtension(const std::string& path) {
    std::string name = PathString::lastPathComponent(path);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

} // namespace

std::map<std::string, std::string> readGeminiProjectsMap(const std::string& path) {
    const std::optional<JSON> document = readObject(path, projectsMapMaximumBytes);
    if (!document) return {};
    const JSON* projects = JSONReading::member(*document, "projects");
    if (!projects || !projects->is_object()) return {};
    std::map<std::string, std::string> map;
    for (const auto& [folder, name] : projects->items()) {
        if (!name.is_string()) return {};
        map.emplace(folder, name.get<std::string>());
    }
    return map;
}

std::optional<std::string> findGeminiProjectDirectory(const std::string& forCwd, const std::string& tmpBase,
                                                      const std::map<std::string, std::string>& projects) {
    if (const auto named = projects.find(forCwd); named != projects.end() && isPlainName(named->second) &&
                                                  isFolder(PathString::appendingPathComponent(tmpBase, named->second))) {
        return named->second;
    }
    const std::optional<std::vector<std::string>> entries = SessionFileSearch::entryNames(tmpBase);
    if (!entries) return std::nullopt;
    for (const std::string& entry : *entries) {
        const std::string rootFile =
            PathString::appendingPathComponent(PathString::appendingPathComponent(tmpBase, entry), ".project_root");
        const std::optional<Bytes> root = FileContents::read(rootFile, projectRootMaximumBytes);
        if (!root) continue;
        const std::string_view text = asStringView(*root);
        if (Text::isValidUTF8(text) && Text::trimmed(text) == forCwd) return entry;
    }
    return std::nullopt;
}

std::optional<DatedFile> findMostRecentGeminiSession(const std::string& folder, std::optional<TimePoint> after) {
    return SessionFileSearch::newestFile(
        folder, [](std::string_view name) { return name.starts_with("session-") && name.ends_with(".json"); }, after);
}

GeminiTranscript readRecentFromGeminiTranscript(const std::string& path) {
    GeminiTranscript transcript;
    transcript.sessionId = nameWithoutExtension(path);
    const std::optional<JSON> document = readObject(path, chatFileMaximumBytes);
    if (!document) return transcript;
    if (std::optional<std::string> sessionId = JSONReading::string(*document, "sessionId")) {
        transcript.sessionId = std::move(*sessionId);
    }
    transcript.model = JSONReading::string(*document, "model");
    const JSON* messages = JSONReading::member(*document, "messages");
    if (!messages || !messages->is_array()) return transcript;
    for (const JSON& message : *messages) {
        if (!message.is_object()) continue;
        std::optional<std::string> text = AgentTranscripts::extractTextContent(JSONReading::member(message, "content"));
        if (!text) continue;
        const bool isUser = Text::lowercased(JSONReading::string(message, "type").value_or("")) == "user";
        AgentTranscripts::appendRecent(transcript.messages, isUser, std::move(*text));
    }
    return transcript;
}

} // namespace torvel::GeminiSessionStore
