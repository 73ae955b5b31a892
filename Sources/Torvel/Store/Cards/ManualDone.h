#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

class ManualDoneHost;

// The user's done tick and veto, and the serials of the done decisions.
class ManualDone {
public:
    explicit ManualDone(ManualDoneHost& host) : host(host) {}

    void toggleManualDone(const std::string& sessionId);
    void vetoEvidenceSeal(const std::string& sessionId);
    std::optional<std::uint64_t> nextDoneDecision() const;
    void recordDoneDecision(std::uint64_t serial, const std::string& sessionId);

    // Serials are stored only by the app's own running store, never by a preview or test store
    // that never started discovery.
    bool persistsDoneDecisions = false;

private:
    ManualDoneHost& host;

    bool mayDecideDone(const std::string& sessionId) const;
};

} // namespace torvel
