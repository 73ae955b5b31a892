#pragma once

#include "TorvelCore/Status/Done/DoneActivityFrontier.h"
#include "TorvelCore/Status/Done/DoneOriginRecord.h"
#include "TorvelCore/Status/Done/TranscriptOriginWindow.h"
#include "TorvelCore/Status/Progress/ProgressOriginRecord.h"
#include "TorvelCore/Status/Progress/SubagentProgress.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// What handing a transcript read's origin and progress records on needs of the store.
class TranscriptRecordIntakeHost {
public:
    // The two bookkeeping values of a card that the records change.
    struct Ledgers {
        std::optional<SubagentProgress> progress;
        std::optional<DoneActivityFrontier> frontier;
        bool operator==(const Ledgers&) const = default;
    };

    virtual ~TranscriptRecordIntakeHost() = default;

    // None when the store has no card under the id.
    virtual std::optional<Ledgers> ledgers(const std::string& sessionId) const = 0;
    // The card of a provider's own session id.
    virtual std::optional<std::string> findSessionId(const std::string& providerSessionId) = 0;
    virtual void ingestProgressWindow(const TranscriptOriginWindow& window, const std::string& sessionId) = 0;
    virtual void ingestDoneOrigins(const std::vector<DoneOriginRecord>& records, const std::string& sessionId,
                                   const std::string& epoch, std::uint64_t revision, const std::string& source) = 0;
    virtual void ingestProgressRecords(const std::vector<ProgressOriginRecord>& records,
                                       const std::string& parentID) = 0;
};

} // namespace torvel
