#pragma once

#include "TorvelCore/Liveness/TidyCensusTranscriptSeams.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace torvel {

// What the tidy stirs need of the store.
struct TidyStirsHost {
    // The card; none when it is gone.
    std::function<const SessionSnapshot*(const std::string& sessionId)> card;
    // The card to change in place; none when it is gone.
    std::function<SessionSnapshot*(const std::string& sessionId)> writableCard;
    // A card was changed in place.
    std::function<void()> changed;
    // The status engine's clock.
    std::function<TimePoint()> clock;
    // Card id to the pin key it wears.
    std::function<std::map<std::string, std::string>()> pinKeys;
    std::function<std::int64_t()> autoArchiveAfterHours;
    std::function<UserDefaults&()> defaults;
    TidyCensusTranscriptSeams transcripts;
    // A file's modification time; none when its attributes cannot be read.
    std::function<std::optional<TimePoint>(const std::string& path)> rolloutModifiedAt;
};

} // namespace torvel
