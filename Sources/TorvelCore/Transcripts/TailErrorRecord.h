#pragma once

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>

namespace torvel {

// An API or rate-limit error seen in a session's transcript.
struct TailErrorRecord {
    std::string reason;                    // the error's kind token
    bool isRateLimit = false;
    std::optional<std::string> recoveryHint;
    std::optional<std::string> sentence;   // the error's sentence for people
    std::optional<std::string> window;     // the limit window the error names
    std::optional<TimePoint> occurredAt;   // the error line's time stamp

    TailErrorRecord() = default;
    // The parameters put `occurredAt` before `sentence` and `window`, unlike the fields.
    TailErrorRecord(std::string reason, bool isRateLimit, std::optional<std::string> recoveryHint = std::nullopt,
                    std::optional<TimePoint> occurredAt = std::nullopt,
                    std::optional<std::string> sentence = std::nullopt,
                    std::optional<std::string> window = std::nullopt);

    bool operator==(const TailErrorRecord&) const = default;

    JSON toJSON() const;
    // Nothing when "reason" or "isRateLimit" is missing or a present key has the wrong type.
    static std::optional<TailErrorRecord> fromJSON(const JSON& json);
};

} // namespace torvel
