#pragma once

#include "Torvel/ClaudeApp/CoworkAskApplication.h"
#include "Torvel/ClaudeApp/CoworkCardsHost.h"
#include "TorvelCore/Cowork/CoworkAuditDerivedState.h"
#include "TorvelCore/Cowork/CoworkCloudReading.h"
#include "TorvelCore/Cowork/CoworkCloudTask.h"
#include "TorvelCore/Cowork/CoworkSessionSidecar.h"
#include "TorvelCore/Status/PromptKind.h"
#include "TorvelCore/Support/Time.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The Claude desktop app's Cowork tasks as cards "cowork:<id>": the local sessions from their
// audit logs (CoworkCards.cpp) and the cloud tasks from the store's saved list
// (CoworkCards+Cloud.cpp). The VM placeholder "cowork:vm" is the discovery's. Main thread only.
class CoworkCards {
public:
    static constexpr std::size_t auditTailBytes = 1'048'576;
    // A working audit log unwritten for longer is taken as an interrupted turn.
    static constexpr double workingGoesStale = 600;
    static constexpr double restoreGrace = 1800;
    // A running cloud task counts as working while its newest fetch is at most this old.
    static constexpr double cloudWorkingWindow = 600;
    // Other cloud tasks need activity less than this many seconds old.
    static constexpr double cloudFreshness = 1800;

    explicit CoworkCards(CoworkCardsHost& host) : host(host) {}

    // The pass over the live local sessions; the number of Cowork cards (the placeholder aside)
    // found live in it or not archived.
    int integrateCoworkAuditSessions(bool vmOpen);
    CoworkAskApplication applyCoworkAuditState(const CoworkAuditDerivedState& state, const std::string& sessionId,
                                               const std::optional<CoworkSessionSidecar>& sidecar);

    // Logs a cloud-task reading's line, once per change of it.
    void noteCoworkCloudSummary(const CoworkCloudReading& reading);
    void integrateCoworkCloudTasks(TimePoint now);

    // Card id to the ask kinds already announced for it.
    std::map<std::string, std::set<PromptKind>> coworkChimedAskKinds;
    // The tasks of the last list read.
    std::vector<CoworkCloudTask> coworkCloudTasks;
    // Task card id to the lower-cased id of the chat attached to the task; only cards that exist.
    std::map<std::string, std::string> coworkCloudAttachedChats;
    std::optional<std::string> lastCoworkCloudSummaryLine;

private:
    bool localCardIsStale(const std::string& sessionId, const SessionSnapshot& card, bool vmOpen, bool coworkEnabled,
                          TimePoint now) const;
    bool cloudCardIsStale(const std::string& sessionId, const SessionSnapshot& card, bool readable, bool coworkOn,
                          TimePoint now) const;
    void announce(CoworkAskApplication outcome, bool existed, const std::string& sessionId,
                  const CoworkAuditActivity& activity);

    CoworkCardsHost& host;
};

} // namespace torvel
