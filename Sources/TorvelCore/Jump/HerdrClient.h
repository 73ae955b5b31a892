#pragma once

#include "TorvelCore/Jump/HerdrAgent.h"
#include "TorvelCore/Jump/HerdrResolution.h"
#include "TorvelCore/Jump/HerdrResult.h"
#include "TorvelCore/Jump/HerdrRoster.h"
#include "TorvelCore/Jump/HerdrServerInfo.h"
#include "TorvelCore/Jump/HerdrTab.h"
#include "TorvelCore/Jump/HerdrTransport.h"
#include "TorvelCore/Jump/HerdrUnjoinableOccupant.h"
#include "TorvelCore/Jump/HerdrWitnessAgent.h"
#include "TorvelCore/Jump/HerdrWorkspace.h"
#include "TorvelCore/Jump/HerdrWorkspaceCensus.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// herdr's request protocol: one request per exchange, each reply's envelope checked and its rows
// decoded. Rows that do not decode are skipped (or counted by the census), never an error. The
// client keeps nothing between requests, so it may be used from any thread.
class HerdrClient {
public:
    static constexpr std::int64_t minimumProtocolVersion = 17;

    struct Occupancy {
        std::vector<HerdrAgent> agents;
        std::map<std::string, HerdrUnjoinableOccupant> unjoinableOccupants;

        bool operator==(const Occupancy&) const = default;
    };

    explicit HerdrClient(std::shared_ptr<const HerdrTransport> transport) : transport(std::move(transport)) {}

    HerdrResult<HerdrServerInfo> serverInfo() const;
    HerdrResult<std::vector<HerdrAgent>> agentList() const;
    HerdrResult<std::vector<HerdrWitnessAgent>> agentListFull() const;
    HerdrResult<Occupancy> agentListWithOccupancy() const;
    HerdrResult<HerdrDone> focusPane(const std::string& paneID) const;
    HerdrResult<std::vector<HerdrWorkspace>> workspaceList() const;
    HerdrResult<HerdrWorkspaceCensus> workspaceCensus() const;
    HerdrResult<std::vector<HerdrTab>> tabList() const;
    HerdrResult<HerdrDone> renameTab(const std::string& tabID, const std::string& label) const;
    // "ping", then the agent list; a server older than the minimum protocol gets no second request.
    HerdrResult<HerdrRoster> roster() const;
    HerdrResult<HerdrResolution> resolveAgent(const std::string& forSessionID) const;

    // The first agent named by the session id itself (never by path), compared exactly.
    static std::optional<HerdrAgent> agent(const std::vector<HerdrAgent>& in, const std::string& forSessionID);

    std::shared_ptr<const HerdrTransport> transport;

private:
    HerdrResult<JSON> call(const std::string& method, const JSON& params, const std::optional<std::string>& expecting,
                           const std::string& paneID) const;
    HerdrResult<HerdrWorkspaceCensus> workspaceCensus(bool requiresExpectedType) const;
};

// The row rules of herdr's replies, apart so the witness and the tests read rows the same way.
namespace HerdrRows {

// The integer part of a JSON number, when it is finite and within range; none otherwise.
std::optional<std::int64_t> integerPart(const JSON& value);
// JSON true and false, and the numbers 0 and 1.
std::optional<bool> boolean(const JSON& value);

std::optional<HerdrAgent> decodeAgent(const JSON& row);
std::optional<HerdrWitnessAgent> decodeWitnessAgent(const JSON& row);
std::optional<HerdrTab> decodeTab(const JSON& row);

} // namespace HerdrRows

} // namespace torvel
