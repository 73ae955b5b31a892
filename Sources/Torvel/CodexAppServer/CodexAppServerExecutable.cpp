#include "Torvel/CodexAppServer/CodexAppServerExecutable.h"

#include "TorvelCore/CodexRPC/CodexAppServerClient.h"
#include "TorvelCore/Support/JSON.h"

#include <filesystem>
#include <set>

namespace torvel::CodexAppServerExecutable {

namespace {

bool isSpaceOrLineBreak(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\r' || character == '\v' ||
           character == '\f';
}

std::string trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpaceOrLineBreak(text[begin])) ++begin;
    while (end > begin && isSpaceOrLineBreak(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// "." and ".." resolved, no trailing separator.
std::string standardised(const std::string& path) {
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

std::string joined(const std::string& folder, std::string_view component) {
    if (!folder.empty() && folder.back() == '/') return folder + std::string(component);
    return folder + "/" + std::string(component);
}

} // namespace

std::optional<std::string> codexPackageEntrypoint(const std::string& in, const CodexAppFileManager& fileManager) {
    const std::optional<std::string> contents = fileManager.contents(joined(in, "codex-package.json"));
    if (!contents) return std::nullopt;
    const JSON manifest = JSON::parse(*contents, nullptr, false);
    if (!manifest.is_object()) return std::nullopt;
    const auto entry = manifest.find("entrypoint");
    if (entry == manifest.end() || !entry->is_string()) return std::nullopt;
    const std::string relative = trimmed(entry->get<std::string>());
    if (relative.empty() || relative.front() == '/') return std::nullopt;
    const std::string folder = standardised(in);
    const std::string target = standardised(joined(in, relative));
    if (!target.starts_with(folder == "/" ? folder : folder + "/")) return std::nullopt;
    return target;
}

std::vector<std::string> codexAppServerExecutableCandidates(const std::string& inBundle,
                                                            const CodexAppFileManager& fileManager) {
    const std::string resources = joined(inBundle, "Contents/Resources");
    const std::string cli = joined(resources, "codex-cli");
    std::vector<std::string> candidates;
    if (std::optional<std::string> entry = codexPackageEntrypoint(cli, fileManager)) candidates.push_back(std::move(*entry));
    candidates.push_back(joined(cli, "bin/codex"));
    candidates.push_back(joined(resources, "codex"));
    return candidates;
}

std::vector<std::string> fallbackPaths(const std::string& homeFolder) {
    return {
        "/Applications/Codex.app/Contents/Resources/codex-cli/bin/codex",
        CodexAppServerClient::defaultExecutablePath,
        homeFolder + "/Applications/Codex.app/Contents/Resources/codex-cli/bin/codex",
        homeFolder + "/Applications/Codex.app/Contents/Resources/codex",
    };
}

std::vector<std::string> codexOnPath(std::string_view pathVariable) {
    std::vector<std::string> candidates;
    std::size_t start = 0;
    while (start <= pathVariable.size()) {
        const std::size_t end = std::min(pathVariable.find(':', start), pathVariable.size());
        const std::string_view folder = pathVariable.substr(start, end - start);
        // A relative entry would name a program in whatever folder the app runs in.
        if (folder.starts_with('/')) candidates.push_back(joined(std::string(folder), "codex"));
        start = end + 1;
    }
    return candidates;
}

std::optional<std::string> codexAppServerExecutableURL(const std::vector<std::string>& runningBundleURLs,
                                                       const std::vector<std::string>& fallbackPaths,
                                                       const CodexAppFileManager& fileManager) {
    std::vector<std::string> candidates;
    for (const std::string& bundle : runningBundleURLs) {
        for (std::string& candidate : codexAppServerExecutableCandidates(bundle, fileManager)) {
            candidates.push_back(std::move(candidate));
        }
    }
    candidates.insert(candidates.end(), fallbackPaths.begin(), fallbackPaths.end());
    std::set<std::string> tried;
    for (const std::string& candidate : candidates) {
        if (!tried.insert(candidate).second) continue;
        if (fileManager.isExecutableFile(candidate)) return candidate;
    }
    return std::nullopt;
}

} // namespace torvel::CodexAppServerExecutable
