#pragma once

#include "TorvelCore/Liveness/ReturningInteractionMemo.h"
#include "TorvelCore/Liveness/TidyCensusTranscriptSeams.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// What the tidy census door has learnt of census-only cards' transcripts: where each one lies (or
// that it was not found, asked again only after a restart) and its last search.
struct TidyCensusDoorMemo {
    ReturningInteractionMemo interactions;
    std::map<std::string, std::optional<std::string>> paths;

    // `<profile>/projects/<folder>/<uuid>.jsonl`: the folder Claude Code names after the cwd, then
    // the one older releases named, then the first other project folder, by name, that holds it.
    std::optional<std::string> resolvedPath(const std::string& profile, const std::string& uuid,
                                            const std::optional<std::string>& cwd, const TidyCensusTranscriptSeams& seams);
};

namespace TidyNames {

// A session id that can name a transcript file: 1 to 128 ASCII letters, digits, "-" or "_".
bool isTidyTranscriptName(std::string_view name);

} // namespace TidyNames

} // namespace torvel
