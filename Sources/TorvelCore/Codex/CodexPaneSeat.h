#pragma once

#include "TorvelCore/Jump/HerdrUnjoinableOccupant.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

namespace CodexPaneProof {
struct Process;
}

// The herdr pane proven for each Codex card the app-server daemon hosts.
namespace CodexPaneSeat {

// A daemon-hosted Codex card as the pane proofs see it.
struct Card {
    std::string key;
    std::optional<std::string> cwd;
    std::optional<std::string> title;
    std::string threadID;   // the key when the card knows no thread of its own

    Card(std::string key, std::optional<std::string> cwd, std::optional<std::string> title,
         std::optional<std::string> threadID = std::nullopt)
        : key(key), cwd(std::move(cwd)), title(std::move(title)), threadID(threadID.value_or(key)) {}

    bool operator==(const Card&) const = default;
};

// Card key to the pane proven for it; cards without a single unshared pane are absent.
std::map<std::string, std::string> provenSeats(const std::vector<Card>& cards,
                                               const std::vector<HerdrUnjoinableOccupant>& rows,
                                               const std::set<std::string>& unavailablePanes,
                                               const std::vector<CodexPaneProof::Process>& processes);

} // namespace CodexPaneSeat

} // namespace torvel
