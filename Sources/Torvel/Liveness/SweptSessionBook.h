#pragma once

#include "Torvel/Liveness/SweptSessionBookHost.h"
#include "Torvel/Persistence/SweptSession.h"
#include "Torvel/Persistence/SweptSessionMemory.h"
#include "TorvelCore/Claude/ClaudeAgentListRecord.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace torvel {

// The sessions the idle sweep removed while their process still ran: they stay away while that
// very process lives and the session shows no new life. Main thread only.
class SweptSessionBook {
public:
    SweptSessionBook(SweptSessionBookHost host, SweptSessionMemory::Records records);

    const SweptSessionMemory::Records& records() const { return sweptSessions; }

    // After the user timeout really removed the card; a remote card or one without a verifiable
    // live process leaves no record.
    void rememberSweptSession(const std::string& key, const SessionSnapshot& card, TimePoint now);
    // The timeout is off: nothing is held away any more.
    void releaseSweptSessions();
    // Drops records whose process ended or whose pid was reused; true when the map changed.
    bool pruneSweptSessions();
    // Any hook request of the session lets it back.
    void spendSweptSession(const std::optional<std::string>& eventSessionId);
    // A card of Claude's agent list already carries the session.
    void forgetSweptSession(const std::string& censusSessionID);
    // A listed session without a card stays away while idle under the swept process.
    bool sweptSessionStaysAway(const ClaudeAgentList::Record& censusRow, const std::string& sessionID);
    // The restore skips a saved card whose swept record still stands.
    bool sweptSessionRecordStands(const std::string& key) const;
    // The records holding a session away, ascending by key.
    std::vector<std::pair<std::string, SweptSession>> standingSweptSessions() const;

private:
    std::optional<ProcessIdentity> sweptSessionProcess(const SessionSnapshot& card) const;
    bool stands(const SweptSession& record) const;
    void forget(const std::string& key, const std::string& why);
    void save() const;

    SweptSessionBookHost host;
    SweptSessionMemory::Records sweptSessions;
};

} // namespace torvel
