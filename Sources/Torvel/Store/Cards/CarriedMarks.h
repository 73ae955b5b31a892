#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <string>

namespace torvel {

class StoreCards;

// The user's marks that follow a conversation to another card; it reads and writes only the cards.
class CarriedMarks {
public:
    explicit CarriedMarks(StoreCards& cards) : cards(cards) {}

    void carryUserMarks(const SessionSnapshot& from, const std::string& to, bool carriesArchive);

private:
    StoreCards& cards;
};

} // namespace torvel
