#pragma once

#include "TorvelCore/Status/Done/DoneOriginRecord.h"
#include "TorvelCore/Status/Progress/ProgressOriginRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torvel {

class StoreCards;

// The origin records that follow a card's done decision, folded into the card's frontier; it
// reads and writes only the cards.
class DoneOrigins {
public:
    explicit DoneOrigins(StoreCards& cards) : cards(cards) {}

    void ingestDoneOrigins(const std::vector<DoneOriginRecord>& records, const std::string& sessionId,
                           const std::string& epoch, std::uint64_t revision, const std::string& source);
    void ingestDoneProgressRecords(const std::vector<ProgressOriginRecord>& records, const std::string& parentID);

private:
    StoreCards& cards;
};

} // namespace torvel
