#pragma once

#include "TorvelCore/Liveness/TranscriptFacts.h"
#include "TorvelCore/Status/Done/TranscriptInteraction.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace torvel {

// The last newest-interaction search of each transcript, kept while the file and the window stay
// as they were, so restoring or rediscovering many cards reads each unchanged file once.
struct ReturningInteractionMemo {
    struct Entry {
        std::optional<TimePoint> mtime;
        std::uint64_t size = 0;
        int windowHours = 0;
        TranscriptInteraction::Newest value;
    };

    std::map<std::string, Entry> entries;

    void prune(const std::set<std::string>& keeping);
    // The remembered answer while the file's facts (missing facts: no time, size 0) and the window
    // are unchanged; otherwise `search`'s, remembered in its place.
    TranscriptInteraction::Newest answer(const std::string& path, const std::optional<TranscriptFacts>& facts,
                                         int windowHours, const std::function<TranscriptInteraction::Newest()>& search);
};

} // namespace torvel
