#pragma once

#include "TorvelCore/Liveness/TranscriptFacts.h"
#include "TorvelCore/Status/Done/TranscriptInteraction.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The tidy census door's file operations, replaceable so the door runs without the machine.
struct TidyCensusTranscriptSeams {
    std::function<std::optional<TranscriptFacts>(const std::string& path)> facts;
    std::function<TranscriptInteraction::Newest(const std::string& path, std::optional<TimePoint> horizon)> newest;
    // The names in a folder; none on any error.
    std::function<std::optional<std::vector<std::string>>(const std::string& folder)> list;

    static TidyCensusTranscriptSeams live();
};

} // namespace torvel
