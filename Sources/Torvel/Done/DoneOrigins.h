#pragma once

#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Status/Done/DoneOriginRecord.h"
#include "TorvelCore/Status/Progress/ProgressOriginRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torvel {

// The origin records that follow a card's done decision (Done/AppState+DoneOrigins.cpp).
class AppStateDoneOrigins : public StoreTopic<AppStateDoneOrigins> {
public:
    void ingestDoneOrigins(const std::vector<DoneOriginRecord>& records, const std::string& sessionId,
                           const std::string& epoch, std::uint64_t revision, const std::string& source);
    void ingestDoneProgressRecords(const std::vector<ProgressOriginRecord>& records, const std::string& parentID);
};

} // namespace torvel
