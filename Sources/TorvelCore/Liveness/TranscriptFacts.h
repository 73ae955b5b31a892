#pragma once

#include "TorvelCore/Status/Done/TranscriptInteraction.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// What a transcript file's attributes tell without reading it.
struct TranscriptFacts {
    std::optional<TimePoint> mtime;
    std::uint64_t size = 0;

    bool operator==(const TranscriptFacts&) const = default;
};

// The two readers behind returning sessions and the tidy census door.
namespace TranscriptEvidence {

// The file's modification time and size; none when its attributes cannot be read.
std::optional<TranscriptFacts> transcriptFacts(const std::string& path);
// The newest real interaction in the file's end, searched in windows of 256 KiB growing to 4 MiB.
// Only a regular file is read, opened without blocking, so a named pipe or a device given as a
// transcript cannot hold up the caller; anything else answers unknown.
TranscriptInteraction::Newest readNewestRealInteraction(const std::string& path, std::optional<TimePoint> horizon);

} // namespace TranscriptEvidence

} // namespace torvel
