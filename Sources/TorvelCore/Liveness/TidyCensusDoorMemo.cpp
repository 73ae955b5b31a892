/*
 * Finds where a session's transcript lies under a profile and remembers the answer, and checks
 * which names may stand for a transcript. The lookup tries the folders derived from the cwd before
 * it lists the projects folder, so the listing is paid for only when those fail. File access goes
 * through the seams passed in.
 */
#include "TorvelCore/Liveness/TidyCensusDoorMemo.h"

#include "TorvelCore/Claude/ClaudeProjectFolder.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <vector>

namespace torvel {

std::optional<std::string> TidyCensusDoorMemo::resolvedPath(const std::string& profile, const std::string& uuid,
                                                            const std::optional<std::string>& cwd,
                                                            const TidyCensusTranscriptSeams& seams) {
    // The zero byte keeps the two parts apart: without it, "a" with "bc" and "ab" with "c" would
    // share a key.
    const std::string key = profile + '\0' + uuid;
    // Tests for the key and not the value, because a stored none is a remembered miss.
    if (const auto known = paths.find(key); known != paths.end()) return known->second;

    const std::string projects = profile + "/projects";
    const std::string fileName = uuid + ".jsonl";
    const auto pathIn = [&](const std::string& folder) { return projects + "/" + folder + "/" + fileName; };
    const std::vector<std::string> tried = cwd ? ClaudeProjectFolder::names(*cwd) : std::vector<std::string>{};
    std::optional<std::string> found;
    for (const std::string& folder : tried) {
        if (seams.facts(pathIn(folder))) {
            found = pathIn(folder);
            break;
        }
    }
    if (!found) {
        std::vector<std::string> names = seams.list(projects).value_or(std::vector<std::string>{});
        // Directory order is not fixed, so sorting makes the choice repeatable when several
        // folders hold the file.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            if (std::find(tried.begin(), tried.end(), name) != tried.end()) continue;
            if (seams.facts(pathIn(name))) {
                found = pathIn(name);
                break;
            }
        }
    }
    paths.emplace(key, found);
    return found;
}

namespace TidyNames {

bool isTidyTranscriptName(std::string_view name) {
    // 128 characters pass and 129 do not; the character test then refuses "/" and ".", so a name
    // stays a single path component.
    if (name.empty() || name.size() > 128) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return Text::isASCIIAlphanumeric(c) || c == '-' || c == '_';
    });
}

} // namespace TidyNames

} // namespace torvel
