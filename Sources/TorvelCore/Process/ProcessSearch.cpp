#include "TorvelCore/Process/ProcessSearch.h"

#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Process/ProcessTable.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel::ProcessSearch {

namespace {

std::vector<std::string> lowercasedAll(const std::vector<std::string>& texts) {
    std::vector<std::string> lowered;
    lowered.reserve(texts.size());
    for (const std::string& text : texts) lowered.push_back(Text::lowercased(text));
    return lowered;
}

bool holdsAny(const std::string& text, const std::vector<std::string>& pieces) {
    return std::any_of(pieces.begin(), pieces.end(),
                       [&](const std::string& piece) { return text.find(piece) != std::string::npos; });
}

} // namespace

std::vector<std::int32_t> findPids(const std::vector<std::string>& matchingPathSubstrings,
                                   const std::vector<std::string>& argSubstrings,
                                   const std::optional<std::vector<std::int32_t>>& candidatePids) {
    if (matchingPathSubstrings.empty() && argSubstrings.empty()) return {};
    const std::vector<std::string> pathPieces = lowercasedAll(matchingPathSubstrings);
    const std::vector<std::string> argumentPieces = lowercasedAll(argSubstrings);
    const ProcessTableReader& table = ProcessTable::reader();
    const std::vector<std::int32_t> examined = candidatePids ? *candidatePids : table.allPids();
    std::vector<std::int32_t> found;
    for (const std::int32_t pid : examined) {
        const std::optional<std::string> path = table.executablePath(pid);
        if (!path) continue;
        if (holdsAny(Text::lowercased(*path), pathPieces)) {
            found.push_back(pid);
            continue;
        }
        if (argumentPieces.empty()) continue;
        const std::optional<std::vector<std::string>> arguments = table.arguments(pid);
        if (!arguments) continue;
        if (std::any_of(arguments->begin(), arguments->end(), [&](const std::string& argument) {
                return holdsAny(Text::lowercased(argument), argumentPieces);
            })) {
            found.push_back(pid);
        }
    }
    return found;
}

std::optional<std::string> getCwd(std::int32_t pid) {
    static const ProcessReader* const reader = new ProcessReader();
    return reader->workingDirectory(pid);
}

} // namespace torvel::ProcessSearch
