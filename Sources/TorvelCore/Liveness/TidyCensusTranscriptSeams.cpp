/*
 * Binds the census door's three file operations to the real file system.
 */
#include "TorvelCore/Liveness/TidyCensusTranscriptSeams.h"

#include <filesystem>

namespace torvel {

TidyCensusTranscriptSeams TidyCensusTranscriptSeams::live() {
    TidyCensusTranscriptSeams seams;
    seams.facts = TranscriptEvidence::transcriptFacts;
    seams.newest = TranscriptEvidence::readNewestRealInteraction;
    seams.list = [](const std::string& folder) -> std::optional<std::vector<std::string>> {
        std::error_code error;
        // The error code makes a folder that cannot be opened give none instead of throwing; an
        // empty folder gives an empty list, which is a different answer.
        std::filesystem::directory_iterator entries(folder, error);
        if (error) return std::nullopt;
        std::vector<std::string> names;
        for (const std::filesystem::directory_entry& entry : entries) names.push_back(entry.path().filename().string());
        return names;
    };
    return seams;
}

} // namespace torvel
