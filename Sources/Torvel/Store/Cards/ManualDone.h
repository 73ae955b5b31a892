#pragma once

#include "Torvel/Store/StoreTopic.h"

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// The store's manual done and done decisions (Store/Cards/AppState+ManualDone.cpp).
class AppStateManualDone : public StoreTopic<AppStateManualDone> {
public:
    void toggleManualDone(const std::string& sessionId);
    void vetoEvidenceSeal(const std::string& sessionId);
    std::optional<std::uint64_t> nextDoneDecision() const;
    void recordDoneDecision(std::uint64_t serial, const std::string& sessionId);

    // Serials are stored only by the app's own running store, never by a preview or test store
    // that never started discovery.
    bool persistsDoneDecisions = false;

private:
    bool mayDecideDone(const std::string& sessionId) const;
};

} // namespace torvel
