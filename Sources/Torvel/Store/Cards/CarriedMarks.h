#pragma once

#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <string>

namespace torvel {

// The user's marks that follow a conversation to another card (Store/Cards/AppState+CarriedMarks.cpp).
class AppStateCarriedMarks : public StoreTopic<AppStateCarriedMarks> {
public:
    void carryUserMarks(const SessionSnapshot& from, const std::string& to, bool carriesArchive);
};

} // namespace torvel
