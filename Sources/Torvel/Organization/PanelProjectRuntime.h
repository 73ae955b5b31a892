#pragma once

#include "Torvel/Herdr/HerdrWorkspaceFeed.h"
#include "TorvelCore/Organization/Order/PanelConversationIdentity.h"
#include "TorvelCore/Organization/Projects/PanelProjectCatalog.h"
#include "TorvelCore/Organization/Projects/PanelProjectFacet.h"
#include "TorvelCore/Organization/Projects/PanelProjectQuery.h"
#include "TorvelCore/Organization/Projects/ProjectIdentityRead.h"
#include "TorvelCore/Organization/Projects/ProjectIdentityReader.h"
#include "TorvelCore/Session/MovedCardsCursor.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace torvel {

// The project affinity's state for one store: the catalogue, the last pass's facets, the
// identity reads cached and under way, and the flags the organisation's settle step waits on.
// Main thread only.
class PanelProjectRuntime {
public:
    using Work = std::function<void()>;

    PanelProjectRuntime(std::shared_ptr<UserDefaults> defaults, bool enabled);

    // Reads folders, learns, writes associations and saves the catalogue only while set.
    bool enabled = false;
    // The organisation's defaults domain; the catalogue lives there too.
    std::shared_ptr<UserDefaults> defaults;
    PanelProjectCatalog catalog;
    std::map<std::string, PanelProjectFacet> facets;  // by session id, as of the last working pass
    std::map<PanelProjectQuery, ProjectIdentityRead> reads;
    std::map<PanelProjectQuery, std::uint64_t> inFlight;  // by the generation it was started in
    std::int64_t metadataReadCount = 0;
    std::uint64_t generation = 0;
    std::uint64_t censusRevision = 0;
    bool readsChanged = true;
    bool migrationRequested = false;
    bool workspaceSettled = false;
    bool savesSessions = false;

    // Per session id, the conversation identity of the last pass with its storage key, which
    // costs more to build than the rest of a card's facet.
    std::map<std::string, std::pair<PanelConversationIdentity, std::string>> conversationKeyMemo;
    // Per session id, what its facet was built from: a card whose revision and workspace label
    // did not move keeps its facet, so a pass after an event for one card builds one facet.
    struct FacetSource {
        std::uint64_t cardRevision = 0;
        std::optional<std::string> workspaceLabel;
        bool operator==(const FacetSource&) const = default;
    };
    std::map<std::string, FacetSource> facetSources;
    // What the last pass followed: the cards as of its look and these workspace labels.
    MovedCardsCursor followedCards{MovedCardsCursor::NewCards::named};
    SharedWorkspaceLabels followedLabels;

    // How folders are read, and where the blocking reads run: the local file system on the
    // global thread pool, unless a test hands in its own.
    ProjectIdentityReader::Files files = ProjectIdentityReader::Files::local();
    std::function<void(Work work)> runInBackground;
};

} // namespace torvel
