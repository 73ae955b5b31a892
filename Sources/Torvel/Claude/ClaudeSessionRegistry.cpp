/*
 * Reads the per-process JSON files of a profile's sessions folder and uses them to tell which
 * background rows of an agent list are unclaimed spares. A caller can fetch the entries once with
 * claudeChildRegistry and hand them to claudeUnclaimedSparePids, which reads the folder itself
 * when it gets none. Nothing is cached between calls.
 */
#include "Torvel/Claude/ClaudeSessionRegistry.h"

#include "TorvelCore/Claude/ClaudeChildLinkRegistry.h"
#include "TorvelCore/Support/FileContents.h"

#include <algorithm>
#include <dirent.h>
#include <memory>

namespace torvel::ClaudeSessionRegistry {
namespace {

bool isBackground(const ClaudeAgentList::Record& record) { return record.kind == "background"; }

} // namespace

std::optional<std::vector<ClaudeChildLink::RegistryEntry>> readClaudeSessionRegistry(const std::string& profile) {
    const std::string folder = profile + "/sessions";
    // unique_ptr calls closedir on each way out, and does not call it when opendir gave null.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), &::closedir);
    if (!listing) return std::nullopt;
    std::vector<ClaudeChildLink::RegistryEntry> entries;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        // ".json" is five characters long, so a file with nothing before the extension is skipped
        // too.
        if (name.size() <= 5 || !name.ends_with(".json")) continue;
        // The limit itself is already too large: with 65536 the largest size asked for is 65535
        // bytes.
        const std::optional<Bytes> bytes = FileContents::read(folder + "/" + name, fileSizeLimit - 1);
        if (!bytes) continue;
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (std::optional<ClaudeChildLink::RegistryEntry> decoded = ClaudeChildLink::RegistryEntry::decode(text)) {
            entries.push_back(std::move(*decoded));
        }
    }
    return entries;
}

std::optional<std::vector<ClaudeChildLink::RegistryEntry>> claudeChildRegistry(const ClaudeAgentList::Snapshot& snapshot,
                                                                       const std::string& profile) {
    // No background row and an unlistable folder both give nullopt, so a caller cannot tell them
    // apart from the result.
    if (std::none_of(snapshot.records.begin(), snapshot.records.end(), isBackground)) return std::nullopt;
    return readClaudeSessionRegistry(profile);
}

std::set<std::int32_t> claudeUnclaimedSparePids(const ClaudeAgentList::Snapshot& snapshot, const std::string& profile,
                                          const std::optional<std::vector<ClaudeChildLink::RegistryEntry>>& registry) {
    std::vector<const ClaudeAgentList::Record*> candidates;
    for (const ClaudeAgentList::Record& record : snapshot.records) {
        if (isBackground(record) && record.pid) candidates.push_back(&record);
    }
    // Leave before the folder is read when no background row has a pid.
    if (candidates.empty()) return {};
    const std::optional<std::vector<ClaudeChildLink::RegistryEntry>> entries = registry ? registry : readClaudeSessionRegistry(profile);
    if (!entries) return {};
    std::set<std::int32_t> spares;
    for (const ClaudeAgentList::Record* record : candidates) {
        if (ClaudeChildLink::isUnclaimedSpare(*record->pid, record->sessionID, *entries)) spares.insert(*record->pid);
    }
    return spares;
}

} // namespace torvel::ClaudeSessionRegistry
